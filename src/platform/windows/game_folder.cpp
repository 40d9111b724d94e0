// The game folder on Windows: the folder named by --data-dir; else the
// executable's own folder when it holds the font and may be written to (the
// portable zip, unpacked anywhere); else %APPDATA%\zorbelkan, made at the
// first start with the font that came with the game copied in.
#include "platform/game_folder.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/install_paths.h"
#include "platform/user_folders.h"
#include "platform/windows/wide_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kFontName = L"zobl.fnt";

fs::path pathOf(const std::string& text) { return fs::path(wideText(text)); }

bool holdsFont(const fs::path& folder) {
    std::error_code error;
    return fs::exists(folder / kFontName, error);
}

// A folder may be written to when a new file can be made in it (Windows'
// access lists decide, which no attribute tells); the trial file is gone
// when its handle closes.
bool writable(const fs::path& folder) {
    const fs::path trial = folder / (L"zorbelkan-trial-" + std::to_wstring(GetCurrentProcessId()));
    HANDLE file = CreateFileW(trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string lastErrorText(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

// Copied under a name of its own first, made new, then renamed: a stop
// halfway never leaves a short font for the next start to trip over.
std::string copyFont(const fs::path& from, const fs::path& folder) {
    const fs::path part = folder / L"zobl.fnt.part";
    DeleteFileW(part.c_str());
    if (!CopyFileW(from.c_str(), part.c_str(), TRUE)) return lastErrorText(GetLastError());
    if (!MoveFileExW(part.c_str(), (folder / kFontName).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(part.c_str());
        return lastErrorText(error);
    }
    return "";
}

}  // namespace

GameFolder chooseGameFolder(const std::string& dataDir, bool currentHoldsFont, const std::string& userDataHome) {
    if (!dataDir.empty()) return {dataDir, GameFolderKind::Given};
    if (currentHoldsFont || userDataHome.empty()) return {".", GameFolderKind::Current};
    return {narrowText((pathOf(userDataHome) / L"zorbelkan").wstring()), GameFolderKind::PerUser};
}

std::string enterGameFolder(const GameFolder& folder, const std::string& fontSource) {
    const fs::path path = pathOf(folder.path);
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return "cannot make the folder " + folder.path + ": " + error.message();
    if (!fs::is_directory(path, error)) return folder.path + " is not a folder";
    // A folder found holding a font is used as it is.
    if (folder.kind != GameFolderKind::Current && !fontSource.empty() && !holdsFont(path)) {
        const std::string why = copyFont(pathOf(fontSource), path);
        if (!why.empty()) return "cannot copy the font " + fontSource + " into " + folder.path + ": " + why;
    }
    if (!SetCurrentDirectoryW(path.c_str()))
        return "cannot enter the folder " + folder.path + ": " + lastErrorText(GetLastError());
    return "";
}

std::string currentFolder() {
    std::error_code error;
    fs::path here = fs::current_path(error);
    return error ? "." : narrowText(here.wstring());
}

std::string fromFolder(const std::string& name, const std::string& folder) {
    // A name with a drive or a root replaces the folder, or keeps its drive.
    return name.empty() ? name : narrowText((fs::path(wideText(folder)) / wideText(name)).wstring());
}

std::string enterGameFolder(const std::string& dataDir) {
    const std::string executable = executableFolder();
    const bool portable = !executable.empty() && holdsFont(pathOf(executable)) && writable(pathOf(executable));
    GameFolder folder;
    if (!dataDir.empty()) folder = {dataDir, GameFolderKind::Given};
    else if (portable) folder = {executable, GameFolderKind::Current};
    else folder = chooseGameFolder("", false, userDataHome());
    return enterGameFolder(folder, installedFontFile(executable));
}
