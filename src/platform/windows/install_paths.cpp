#include "platform/install_paths.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/windows/wide_text.h"

// The build sets this to the data folder as seen from the executable's folder
// (the installer's layout: the font in a folder of its own, so that the
// install is never taken for a portable game folder).
#ifndef ZORBELKAN_DATA_FROM_BIN
#define ZORBELKAN_DATA_FROM_BIN "data"
#endif

std::string executableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return narrowText(std::filesystem::path(path).parent_path().wstring());
}

std::string installedFontFile(const std::string& executableFolder) {
    if (executableFolder.empty()) return "";
    const std::filesystem::path bin(wideText(executableFolder));
    for (const std::filesystem::path& candidate :
         {bin / ZORBELKAN_DATA_FROM_BIN / "zobl.fnt", bin / "zobl.fnt"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return narrowText(candidate.lexically_normal().wstring());
    }
    return "";
}
