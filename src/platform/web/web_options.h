// What the page's address may ask for, as the sim's options do: ?seed=N
// replaces the clock as the random seed, ?date=MM-DD-YYYY what the calendar
// says (a real day: no 02-31). The page hands them over as "--seed N --date D";
// a #replay= link's file comes as "--replay FILE";
// a value that is no good is left out (and named under the picture, with the
// reason), so a mistyped link still plays a game.
// Free of the browser's API so that the tests can check it natively.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct WebOptions {
    std::optional<uint32_t> seed;
    std::string date;                  // empty: today's
    bool symbols = false;              // --symbols: the page's box for the colour-blind symbols is ticked
    std::string replay;                // --replay FILE: the page's file of a #replay= link, to watch
    std::vector<std::string> ignored;  // the options left out, as "name=value"
};

inline std::optional<uint32_t> parseWebSeed(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

inline bool validWebDate(std::string_view date) {
    if (date.size() != 10 || date[2] != '-' || date[5] != '-') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (date[i] < '0' || date[i] > '9') return false;
    int month = (date[0] - '0') * 10 + (date[1] - '0');
    int day = (date[3] - '0') * 10 + (date[4] - '0');
    int year = (date[6] - '0') * 1000 + (date[7] - '0') * 100 + (date[8] - '0') * 10 + (date[9] - '0');
    if (month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Why an option of the address was left out, for the line under the picture.
inline std::string whyIgnored(std::string_view option) {
    if (option.rfind("seed=", 0) == 0) return "a seed is a whole number from 0 to 4294967295";
    if (option.rfind("date=", 0) == 0) return "a date is a day of the calendar, as MM-DD-YYYY";
    return "the page knows no such option";
}

inline WebOptions parseWebOptions(const std::vector<std::string>& args) {
    WebOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--symbols") {
            options.symbols = true;
            continue;
        }
        std::string value = i + 1 < args.size() ? args[i + 1] : "";
        bool known = name == "--seed" || name == "--date" || name == "--replay";
        if (known) ++i;
        if (name == "--replay" && !value.empty()) {
            options.replay = value;
        } else if (name == "--seed" && parseWebSeed(value)) {
            options.seed = parseWebSeed(value);
        } else if (name == "--date" && validWebDate(value)) {
            options.date = value;
        } else {
            std::string shown = name.rfind("--", 0) == 0 ? name.substr(2) : name;
            options.ignored.push_back(known ? shown + "=" + value : shown);
        }
    }
    return options;
}
