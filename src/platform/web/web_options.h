// What the page's address may ask for, as the sim's options do: ?seed=N
// replaces the clock as the random seed, ?date=MM-DD-YYYY what the calendar
// says. The page hands them over as "--seed N --date D"; a value that is no
// good is left out (and named), so a mistyped link still plays a game.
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
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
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
        bool known = name == "--seed" || name == "--date";
        if (known) ++i;
        if (name == "--seed" && parseWebSeed(value)) {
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
