#include "platform/game_folder.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/install_paths.h"
#include "platform/new_files.h"
#include "platform/user_folders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFontName = "zobl.fnt";

bool holdsFont(const fs::path& folder) {
    std::error_code error;
    return fs::exists(folder / kFontName, error);
}

// The font is a few kilobytes: anything far larger is no font of the game's.
constexpr std::uintmax_t kMostFontBytes = 1 << 20;

// Made new under a temporary name and renamed into place: a stop halfway
// never leaves a short font for the next start to trip over, and no name
// planted in a shared folder (a link to another of the player's files) is
// ever written through.
std::error_code copyFont(const fs::path& from, const fs::path& folder) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return std::error_code(errno ? errno : ENOENT, std::generic_category());
    std::string bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
        if (bytes.size() > kMostFontBytes) return std::make_error_code(std::errc::file_too_large);
    }
    if (in.bad()) return std::make_error_code(std::errc::io_error);
    if (int error = replaceFileWith((folder / kFontName).string(), bytes))
        return std::error_code(error, std::generic_category());
    return {};
}

}  // namespace

GameFolder chooseGameFolder(const std::string& dataDir, bool currentHoldsFont, const std::string& userDataHome) {
    if (!dataDir.empty()) return {dataDir, GameFolderKind::Given};
    if (currentHoldsFont || userDataHome.empty()) return {".", GameFolderKind::Current};
    return {(fs::path(userDataHome) / "zorbelkan").string(), GameFolderKind::PerUser};
}

std::string enterGameFolder(const GameFolder& folder, const std::string& fontSource) {
    const fs::path path(folder.path);
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return "cannot make the folder " + folder.path + ": " + error.message();
    if (!fs::is_directory(path, error)) return folder.path + " is not a folder";
    // A folder found holding a font is used as it is.
    if (folder.kind != GameFolderKind::Current && !fontSource.empty() && !holdsFont(path)) {
        error = copyFont(fontSource, path);
        if (error) return "cannot copy the font " + fontSource + " into " + folder.path + ": " + error.message();
    }
    if (::chdir(folder.path.c_str()) != 0)
        return "cannot enter the folder " + folder.path + ": " + std::error_code(errno, std::generic_category()).message();
    return "";
}

std::string currentFolder() {
    std::error_code error;
    fs::path here = fs::current_path(error);
    return error ? "." : here.string();
}

std::string fromFolder(const std::string& name, const std::string& folder) {
    return name.empty() || name[0] == '/' ? name : folder + "/" + name;
}

std::string enterGameFolder(const std::string& dataDir) {
    const GameFolder folder = chooseGameFolder(dataDir, holdsFont("."), userDataHome());
    return enterGameFolder(folder, installedFontFile(executableFolder()));
}
