/*
 * Works out the user's base folders from the environment, taking only absolute paths and returning
 * an empty string when none is found.
 */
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

std::string userHome() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // Reached when HOME is unset, empty or relative; the entry is that of the real user id.
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return "";
}

std::string userDataHome() {
    const std::string home = userHome();
    return userDataHome(std::getenv("XDG_DATA_HOME"), home.empty() ? nullptr : home.c_str());
}

std::string userConfigHome() {
    // A relative XDG_CONFIG_HOME is invalid and to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const std::string home = userHome();
    // Without the test, an empty home would give "/.config", a folder at the root.
    return home.empty() ? "" : home + "/.config";
}
