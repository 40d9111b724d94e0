// The browser build's keys and address options, checked natively: which key
// presses the game takes (and so keeps from the browser) and as what, and
// which ?seed= and ?date= values it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/web_key_table.h"
#include "platform/web/web_options.h"

namespace {

struct KeyCase {
    const char* name;
    WebKeyModifiers held;
    WebKeyAction action;
    KeyPress key;
};

constexpr WebKeyModifiers kNone{}, kCtrl{true, false, false}, kAlt{false, true, false};
constexpr WebKeyModifiers kAltGr{true, true, false}, kMeta{false, false, true};

TEST(WebKeys, KeysAsTheDesktopGivesThemAndTheBrowsersUsesLeftAlone) {
    const KeyCase cases[] = {
        // Letters as the layout types them, in either case; punctuation of the name entry.
        {"a", kNone, WebKeyAction::Game, KeyPress::character('a')},
        {"C", kNone, WebKeyAction::Game, KeyPress::character('C')},
        {"y", kNone, WebKeyAction::Game, KeyPress::character('y')},
        {".", kNone, WebKeyAction::Game, KeyPress::character('.')},
        {"/", kNone, WebKeyAction::Game, KeyPress::character('/')},
        {" ", kNone, WebKeyAction::Game, KeyPress::character(' ')},
        {"7", kNone, WebKeyAction::Game, KeyPress::character('7')},  // the keypad with NumLock on
        {"@", kAltGr, WebKeyAction::Game, KeyPress::character('@')},  // AltGr reported as Ctrl+Alt
        // The keys the browser would otherwise use: help, find, reload, back, scrolling.
        {"F1", kNone, WebKeyAction::Game, KeyPress::extended(keys::kF1)},
        {"F2", kNone, WebKeyAction::Game, KeyPress::extended(keys::kF2)},
        {"F3", kNone, WebKeyAction::Game, KeyPress::extended(keys::kF3)},
        {"F5", kNone, WebKeyAction::Game, KeyPress::extended(keys::kF5)},
        {"F10", kNone, WebKeyAction::Game, KeyPress::extended(keys::kF10)},
        {"Backspace", kNone, WebKeyAction::Game, KeyPress::character(keys::kBackspace)},
        {"ArrowUp", kNone, WebKeyAction::Game, KeyPress::extended(keys::kUp)},
        {"ArrowDown", kNone, WebKeyAction::Game, KeyPress::extended(keys::kDown)},
        {"ArrowLeft", kAlt, WebKeyAction::Game, KeyPress::extended(keys::kLeft)},  // not "back"
        {"ArrowRight", kNone, WebKeyAction::Game, KeyPress::extended(keys::kRight)},
        {"Home", kNone, WebKeyAction::Game, KeyPress::extended(keys::kHome)},
        {"End", kNone, WebKeyAction::Game, KeyPress::extended(keys::kEnd)},
        {"PageUp", kNone, WebKeyAction::Game, KeyPress::extended(keys::kPgUp)},
        {"PageDown", kNone, WebKeyAction::Game, KeyPress::extended(keys::kPgDn)},
        {"Enter", kNone, WebKeyAction::Game, KeyPress::character(keys::kEnter)},
        {"Escape", kNone, WebKeyAction::Game, KeyPress::character(keys::kEsc)},
        // Full screen.
        {"Enter", kAlt, WebKeyAction::FullScreen, {}},
        {"F11", kNone, WebKeyAction::FullScreen, {}},
        // The browser's shortcuts, keys the game has no use for, and no text with Alt.
        {"r", kCtrl, WebKeyAction::Browser, {}},
        {"F5", kCtrl, WebKeyAction::Browser, {}},
        {"ArrowLeft", kMeta, WebKeyAction::Browser, {}},
        {"a", kAlt, WebKeyAction::Browser, {}},
        {"F12", kNone, WebKeyAction::Browser, {}},
        {"Shift", kNone, WebKeyAction::Browser, {}},
        {"Dead", kNone, WebKeyAction::Browser, {}},
        {"\xC3\xA9", kNone, WebKeyAction::Browser, {}},  // a letter beyond ASCII
        {"", kNone, WebKeyAction::Browser, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string("key \"") + c.name + "\" ctrl=" + std::to_string(c.held.ctrl) +
                     " alt=" + std::to_string(c.held.alt) + " meta=" + std::to_string(c.held.meta));
        WebKey got = translateWebKey(c.name, c.held);
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.key.length, c.key.length);
        EXPECT_EQ(got.key.bytes[0], c.key.bytes[0]);
        EXPECT_EQ(got.key.bytes[1], c.key.bytes[1]);
    }
}

TEST(WebOptions, SeedAndDateAsTheSimTakesThemAndBadValuesLeftOut) {
    WebOptions good = parseWebOptions({"--seed", "4294967295", "--date", "02-29-2024"});
    ASSERT_TRUE(good.seed.has_value());
    EXPECT_EQ(*good.seed, 4294967295u);
    EXPECT_EQ(good.date, "02-29-2024");
    EXPECT_TRUE(good.ignored.empty());

    WebOptions none = parseWebOptions({});
    EXPECT_FALSE(none.seed.has_value());
    EXPECT_EQ(none.date, "");
    EXPECT_FALSE(none.symbols);

    WebOptions symbols = parseWebOptions({"--symbols", "--seed", "3"});
    EXPECT_TRUE(symbols.symbols);
    ASSERT_TRUE(symbols.seed.has_value());
    EXPECT_EQ(*symbols.seed, 3u);
    EXPECT_TRUE(symbols.ignored.empty());

    struct Bad {
        std::vector<std::string> args;
        std::string ignored;
    };
    const Bad bad[] = {
        {{"--seed", "4294967296"}, "seed=4294967296"},
        {{"--seed", "-1"}, "seed=-1"},
        {{"--seed", "7x"}, "seed=7x"},
        {{"--seed", ""}, "seed="},
        {{"--date", "13-01-2026"}, "date=13-01-2026"},
        {{"--date", "12-32-2026"}, "date=12-32-2026"},
        {{"--date", "12/24/2026"}, "date=12/24/2026"},
        {{"--date", "1-24-2026"}, "date=1-24-2026"},
        {{"--date", "02-31-2026"}, "date=02-31-2026"},
        {{"--date", "02-29-2026"}, "date=02-29-2026"},
        {{"--date", "02-29-2100"}, "date=02-29-2100"},
        {{"--date", "04-31-2026"}, "date=04-31-2026"},
        {{"--date", "13-45-0000"}, "date=13-45-0000"},
        {{"--date", "00-10-2026"}, "date=00-10-2026"},
        {{"--clock"}, "clock"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.ignored);
        WebOptions got = parseWebOptions(b.args);
        EXPECT_FALSE(got.seed.has_value());
        EXPECT_EQ(got.date, "");
        ASSERT_EQ(got.ignored.size(), 1u);
        EXPECT_EQ(got.ignored[0], b.ignored);
    }
    // Real days at the ends of months and leap years are taken.
    for (const char* day : {"02-29-2000", "02-28-2026", "12-31-2026", "04-30-2026", "01-01-0001"}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(parseWebOptions({"--date", day}).date, day);
    }
    // The line under the picture says why.
    EXPECT_EQ(whyIgnored("seed=abc"), "a seed is a whole number from 0 to 4294967295");
    EXPECT_EQ(whyIgnored("date=02-31-2026"), "a date is a day of the calendar, as MM-DD-YYYY");
    EXPECT_EQ(whyIgnored("clock"), "the page knows no such option");
    // A bad value leaves the good one beside it in force.
    WebOptions mixed = parseWebOptions({"--seed", "12", "--date", "bad"});
    EXPECT_EQ(mixed.seed.value_or(0), 12u);
    EXPECT_EQ(mixed.date, "");
}

}  // namespace
