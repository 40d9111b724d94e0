// F12's screenshots: the screen as the player sees it, at 4:3, under a name
// made of the date and time. Free of SDL for the tests.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/new_files.h"
#include "platform/screen.h"
#include "platform/window/sharp_scaler.h"

// Each game pixel two picture pixels wide, as the window shows it at twice
// the game's width.
constexpr int kScreenshotWidth = 1280, kScreenshotHeight = 960;

// The screen scaled sharp into a 4:3 picture of that size, 0x00RRGGBB.
inline std::vector<uint32_t> screenAsSeen(const Canvas& canvas, int width, int height) {
    ScalePlan plan = planScaling(width, height);
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height, 0);
    paintBoxPart(plan, canvas, {0, 0, plan.box.w, plan.box.h}, picture.data(), width);
    for (uint32_t& pixel : picture) pixel &= 0xFFFFFFu;
    return picture;
}

// zorbelkan-YYYYMMDD-HHMMSS.png, or with -2, -3 ... for the second, third
// shot of the same second: the first name that is still free.
inline std::string freeScreenshotName(const std::tm& when, const std::function<bool(const std::string&)>& taken) {
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "zorbelkan-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string name = std::string(stamp) + ".png";
    for (long n = 2; taken(name); ++n) name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    return name;
}

// The picture's bytes as a new file under the first free name of that
// moment, in the current folder. Making the file is the test of a name, so a
// name someone else takes meanwhile (a link to another file too) is left to
// them and the next one tried. Gives the name, or "" with error set (errno).
inline std::string saveScreenshotFile(const std::tm& when, std::string_view png, int& error) {
    error = 0;
    std::string name = freeScreenshotName(when, [&](const std::string& candidate) {
        error = createNewFileWith(candidate, png);
        return error == EEXIST;
    });
    return error == 0 ? name : "";
}
