/*
 * Follows the kernel's link to the running program to find its folder, then tries two places
 * relative to that folder for the font; an empty string from the first step passes straight
 * through the second.
 */
#include "platform/install_paths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

// The build sets this to the data folder as seen from the executable's folder.
#ifndef ZORBELKAN_DATA_FROM_BIN
#define ZORBELKAN_DATA_FROM_BIN "../share/zorbelkan"
#endif

std::string executableFolder() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return "";
    return self.parent_path().string();
}

std::string installedFontFile(const std::string& executableFolder) {
    if (executableFolder.empty()) return "";
    const std::filesystem::path bin(executableFolder);
    for (const std::filesystem::path& candidate :
         {bin / ZORBELKAN_DATA_FROM_BIN / "zobl.fnt", bin / "zobl.fnt"}) {
        std::error_code error;
        // With the default setting, /opt/z/bin gives /opt/z/share/zorbelkan/zobl.fnt: the ".." is
        // folded in the text alone.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return "";
}
