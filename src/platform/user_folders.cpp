#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

std::string userDataHome(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    if (xdgDataHome && xdgDataHome[0] == '/') return xdgDataHome;
    if (home && home[0] == '/') return std::string(home) + "/.local/share";
    return "";
}

std::string userDataHome() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* entry = getpwuid(getuid());
        if (entry && entry->pw_dir) home = entry->pw_dir;
    }
    return userDataHome(std::getenv("XDG_DATA_HOME"), home);
}

std::string userConfigHome(bool askPasswordDatabase) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and is ignored, as the XDG rules say.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if ((!home || home[0] != '/') && askPasswordDatabase) {
        const passwd* entry = getpwuid(getuid());
        home = entry && entry->pw_dir ? entry->pw_dir : nullptr;
    }
    return home && home[0] == '/' ? std::string(home) + "/.config" : "";
}
