// F12's screenshots: their names and their picture, without a window.
#include <gtest/gtest.h>

#include <set>

#include "platform/window/screenshot.h"

namespace {

std::tm moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

TEST(ScreenshotName, DateAndTimeThenANumberForEachFurtherShotOfThatSecond) {
    std::set<std::string> taken;
    auto isTaken = [&](const std::string& name) { return taken.count(name) > 0; };
    std::tm when = moment(2026, 3, 7, 9, 5, 2);
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        names.push_back(freeScreenshotName(when, isTaken));
        taken.insert(names.back());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zorbelkan-20260307-090502.png", "zorbelkan-20260307-090502-2.png",
                                               "zorbelkan-20260307-090502-3.png", "zorbelkan-20260307-090502-4.png"}));
    EXPECT_EQ(freeScreenshotName(moment(2026, 12, 31, 23, 59, 59), isTaken), "zorbelkan-20261231-235959.png");
    // However many there are, a free name is found.
    for (int n = 5; n < 3000; ++n) taken.insert("zorbelkan-20260307-090502-" + std::to_string(n) + ".png");
    EXPECT_EQ(freeScreenshotName(when, isTaken), "zorbelkan-20260307-090502-3000.png");
}

// At 1280 x 960 each game pixel is two picture pixels wide and about 2.7
// high: every game pixel shows, unblended, in a picture pixel of its own
// colour, and each picture pixel is the colour of a game pixel or a blend of
// two above each other.
TEST(ScreenshotPicture, TheScreenAt4By3SharpAndWhole) {
    Canvas canvas;
    for (int a = 0; a < 16; ++a) canvas.palette[a] = static_cast<uint8_t>(a < 6 ? a : (a == 6 ? 20 : (a == 7 ? 7 : 48 + a)));
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) canvas.pixels[static_cast<size_t>(y) * kScreenWidth + x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
    std::vector<uint32_t> picture = screenAsSeen(canvas, kScreenshotWidth, kScreenshotHeight);
    ASSERT_EQ(picture.size(), size_t{kScreenshotWidth} * kScreenshotHeight);
    auto rgbAt = [&](int x, int y) { return egaColorRgb(canvas.palette[canvas.pixels[static_cast<size_t>(y) * kScreenWidth + x]]); };
    ScalePlan plan = planScaling(kScreenshotWidth, kScreenshotHeight);
    EXPECT_EQ(plan.box.w, 1280);
    EXPECT_EQ(plan.box.h, 960);
    for (int y = 0; y < kScreenHeight; ++y) {
        int pure = -1;
        for (int o = 0; o < kScreenshotHeight && pure < 0; ++o)
            if (plan.rows[o].a == y && plan.rows[o].weightB == 0) pure = o;
        ASSERT_GE(pure, 0) << "row " << y << " shows unblended somewhere";
        for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(picture[static_cast<size_t>(pure) * kScreenshotWidth + 2 * x], rgbAt(x, y)) << x << "," << y;
            ASSERT_EQ(picture[static_cast<size_t>(pure) * kScreenshotWidth + 2 * x + 1], rgbAt(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
