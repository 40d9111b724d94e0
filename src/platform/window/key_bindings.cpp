/*
 * Turns the text of a key list into two lists, keys added for game keys and game keys taken off
 * their own keys, and answers lookups from them. The text goes through parseKeyBindings, which
 * collects complaints instead of stopping, and the result is copied into inForce. boundGameKey and
 * gameKeyUnbound read that same variable with no lock, so loading must not overlap with lookups.
 * Words from the file pass through shownSafely before they are printed.
 */
#include "platform/window/key_bindings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/user_folders.h"

namespace {

struct GameKeyName {
    const char* name;
    KeyPress key;
};

// The names are in lower case because gameKeyNamed lowers the wanted word but not these; an entry
// with a capital would never match.
const GameKeyName kGameKeyNames[] = {
    {"left", KeyPress::extended(keys::kLeft)},   {"right", KeyPress::extended(keys::kRight)},
    {"up", KeyPress::extended(keys::kUp)},       {"down", KeyPress::extended(keys::kDown)},
    {"home", KeyPress::extended(keys::kHome)},   {"end", KeyPress::extended(keys::kEnd)},
    {"pgup", KeyPress::extended(keys::kPgUp)},   {"pgdn", KeyPress::extended(keys::kPgDn)},
    {"enter", KeyPress::character(keys::kEnter)}, {"space", KeyPress::character(keys::kSpace)},
    {"esc", KeyPress::character(keys::kEsc)},     {"backspace", KeyPress::character(keys::kBackspace)},
    {"f1", KeyPress::extended(keys::kF1)},       {"f2", KeyPress::extended(keys::kF2)},
    {"f3", KeyPress::extended(keys::kF3)},       {"f9", KeyPress::extended(keys::kF9)},
    {"f10", KeyPress::extended(keys::kF10)},
};

// A file larger than this is no list of keys.
constexpr std::streamsize kMaxFileBytes = 64 * 1024;

KeyBindings inForce;

// Both bytes count: extended keys hold 0 first and differ in the second.
bool sameKey(const KeyPress& a, const KeyPress& b) {
    return a.length == b.length && a.bytes[0] == b.bytes[0] && a.bytes[1] == b.bytes[1];
}

// The casts matter, as isspace is undefined for negative chars. This also takes off the '\r' of a
// CRLF line; text of nothing but blanks gives "".
std::string trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A bad line's words as they may go to a terminal: control bytes (C0, DEL,
// and the C1 controls of UTF-8) and bytes that are no UTF-8 are shown as
// \xNN, a backslash as \\, so the file cannot steer the terminal.
std::string shownSafely(const std::string& text) {
    std::string shown;
    // The high four bits come first: byte 0x1b is written as \x1b.
    auto escape = [&](unsigned char byte) {
        static const char kHex[] = "0123456789abcdef";
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            shown += "\\\\";
            ++i;
            continue;
        }
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7f) escape(byte);
            else shown += static_cast<char>(byte);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence of 2 to 4 bytes, not overlong, not a C1 control.
        const size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
        // Bytes 0x80 to 0xc1 can't start a sequence and have length 0; from 0xf5 on they would
        // pass U+10FFFF. The size is checked before the loop reads ahead.
        bool whole = length > 0 && byte < 0xf5 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        // C2 80 to C2 9F are the C1 controls; E0 before a byte under A0, and F0 before one under
        // 90, are overlong forms.
        if (whole && length == 2 && byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) whole = false;
        if (whole && length == 3 && byte == 0xe0 && static_cast<unsigned char>(text[i + 1]) < 0xa0) whole = false;
        if (whole && length == 4 && byte == 0xf0 && static_cast<unsigned char>(text[i + 1]) < 0x90) whole = false;
        // Just the one byte is escaped and the scan goes on at the next, so E2 followed by 'A'
        // shows as \xe2A and the letter is kept.
        if (!whole) {
            escape(byte);
            ++i;
            continue;
        }
        shown.append(text, i, length);
        i += length;
    }
    return shown;
}

// At most this many bad lines are named, then how many more there were.
constexpr size_t kBadLinesNamed = 20;

// A word from the file in quotes, shown safely. Built by appending: GCC 12
// takes `"\"" + text` for an overlapping copy and warns (-Wrestrict).
std::string quotedSafely(const std::string& word) {
    std::string quoted(1, '"');
    quoted += shownSafely(word);
    quoted += '"';
    return quoted;
}

// The keys the window keeps for itself.
bool windowsOwnKey(SDL_Keycode key) { return key == SDLK_F11 || key == SDLK_F12; }

}  // namespace

std::optional<KeyPress> gameKeyNamed(const std::string& name) {
    const std::string wanted = lowered(name);
    for (const GameKeyName& entry : kGameKeyNames)
        if (wanted == entry.name) return entry.key;
    return std::nullopt;
}

KeyBindingsRead parseKeyBindings(const std::string& text) {
    KeyBindingsRead read;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        const std::string line = trimmed(raw);
        auto problem = [&](const std::string& what) {
            read.problems.push_back("line " + std::to_string(number) + ": " + what);
        };
        // '#' and ';' start a comment only at the head of a line; after the '=' they belong to the
        // key's name.
        if (line.empty() || line[0] == '#' || line[0] == ';' || line == "[keys]") continue;
        // The first '=' divides the line, so "Up = =" binds the key named "=".
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            problem("no '=' (a line is GAME KEY = KEY NAME)");
            continue;
        }
        const std::string gameName = trimmed(line.substr(0, equals));
        const std::string keyName = trimmed(line.substr(equals + 1));
        const std::optional<KeyPress> gameKey = gameKeyNamed(gameName);
        if (!gameKey) {
            problem(quotedSafely(gameName) + " is no game key");
            continue;
        }
        // Tested before SDL is asked, since "none" is a word of this file. A repeated line only
        // adds a duplicate, which gameKeyUnbound's search doesn't mind.
        if (lowered(keyName) == "none") {
            read.bindings.unbound.push_back(*gameKey);
            continue;
        }
        const SDL_Keycode key = keyName.empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(keyName.c_str());
        if (key == SDLK_UNKNOWN) {
            problem("SDL knows no key named " + quotedSafely(keyName));
            continue;
        }
        if (windowsOwnKey(key)) {
            problem(shownSafely(keyName) + " is the window's own key");
            continue;
        }
        const auto earlier = std::find_if(read.bindings.added.begin(), read.bindings.added.end(),
                                          [key](const KeyBinding& b) { return b.key == key; });
        if (earlier != read.bindings.added.end()) {
            problem(shownSafely(keyName) + " is bound already, on line " + std::to_string(earlier->line));
            continue;
        }
        read.bindings.added.push_back({key, *gameKey, number});
    }
    return read;
}

std::string keyBindingsPath() {
    const std::string home = userConfigHome();
    return home.empty() ? "" : home + "/zorbelkan/keys.ini";
}

void loadKeyBindings(const std::string& path) {
    // Cleared first, so each early return below leaves the defaults and not the bindings of an
    // earlier load.
    useKeyBindings({});
    if (path.empty()) return;
    // With an error_code, status reports failure without throwing. It follows links, so a link to
    // a regular file is accepted.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return;  // no file: the keys as they always were
    // A pipe or a device there would hold the start up.
    if (!std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "zorbelkan: %s is not a file; the keys are the game's own\n", shownSafely(path).c_str());
        return;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "zorbelkan: %s cannot be read; the keys are the game's own\n", shownSafely(path).c_str());
        return;
    }
    // One byte more than the limit, so that a file of exactly 65536 bytes passes and a longer one
    // shows in gcount.
    std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
    file.read(text.data(), kMaxFileBytes + 1);
    // A short file sets eof and fail at its end, which is normal here; bad means the reading
    // itself broke.
    if (file.bad()) {
        std::fprintf(stderr, "zorbelkan: %s cannot be read; the keys are the game's own\n", shownSafely(path).c_str());
        return;
    }
    if (file.gcount() > kMaxFileBytes) {
        std::fprintf(stderr, "zorbelkan: %s is too large to be a list of keys; the keys are the game's own\n",
                     shownSafely(path).c_str());
        return;
    }
    // Cuts off the unused zero bytes, which trimmed would not remove from the last line.
    text.resize(static_cast<size_t>(file.gcount()));
    const KeyBindingsRead read = parseKeyBindings(text);
    const std::string shownPath = shownSafely(path);
    // With 25 bad lines, 20 are named and the last message counts 5.
    for (size_t i = 0; i < read.problems.size() && i < kBadLinesNamed; ++i)
        std::fprintf(stderr, "zorbelkan: %s %s; the line is left out\n", shownPath.c_str(), read.problems[i].c_str());
    if (read.problems.size() > kBadLinesNamed)
        std::fprintf(stderr, "zorbelkan: %s: %zu more lines the game cannot use are left out\n", shownPath.c_str(),
                     read.problems.size() - kBadLinesNamed);
    useKeyBindings(read.bindings);
}

void useKeyBindings(const KeyBindings& bindings) { inForce = bindings; }

std::optional<KeyPress> boundGameKey(SDL_Keycode key) {
    for (const KeyBinding& binding : inForce.added)
        if (binding.key == key) return binding.gameKey;
    return std::nullopt;
}

// boundGameKey doesn't consult this list, so a key added for F1 works even after "F1 = none".
bool gameKeyUnbound(const KeyPress& key) {
    if (key.none()) return false;
    return std::any_of(inForce.unbound.begin(), inForce.unbound.end(),
                       [&key](const KeyPress& k) { return sameKey(k, key); });
}
