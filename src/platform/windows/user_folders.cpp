#include "platform/user_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>

#include "platform/windows/wide_text.h"

std::string userDataHome(const char* xdgDataHome, const char* home) {
    // The desktop's rules, kept for the same answers everywhere; Windows'
    // own folder comes from userDataHome() below.
    if (xdgDataHome && xdgDataHome[0] == '/') return xdgDataHome;
    if (home && home[0] == '/') return std::string(home) + "/.local/share";
    return "";
}

// The player's roaming application data folder (%APPDATA%).
std::string userDataHome() {
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK && path)
        folder = narrowText(path);
    CoTaskMemFree(path);
    if (folder.empty()) {
        const char* appData = std::getenv("APPDATA");
        if (appData) folder = appData;
    }
    return folder;
}

// Settings live beside the data, in %APPDATA%.
std::string userConfigHome() { return userDataHome(); }

// The player's own profile folder (%USERPROFILE%).
std::string userHome() {
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path) == S_OK && path) folder = narrowText(path);
    CoTaskMemFree(path);
    return folder;
}
