/*
 * Turns the window's place into key=value text and back, and keeps that text in a small file under
 * the user's configuration folder. Loading checks the file's kind and size, reads it whole and
 * hands it to the parser, which accepts all of it or nothing. Saving formats the place and
 * replaces the file in one go. An empty path means there is no folder to use: loading then gives
 * nothing and saving gives false.
 */
#include "platform/window/window_place.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/new_files.h"
#include "platform/user_folders.h"

namespace {

constexpr const char* kHeader = "[window]";
// Far beyond any desktop, yet small enough that sums of them cannot overflow.
constexpr long kLimit = 1 << 20;
// A file larger than this is nothing the game wrote.
constexpr std::uintmax_t kMaxFileBytes = 4096;

// Takes an optional minus and decimal digits only, so a plus sign or a blank is refused. The cap
// of nine characters keeps strtol from overflowing even a 32-bit long, while "-1048576", the
// longest limit, needs just eight. VALUE is also written when the range check fails, so use it
// only on true.
bool parseNumber(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 9) return false;
    size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size()) return false;
    for (size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return value >= low && value <= high;
}

}  // namespace

std::optional<WindowPlace> parseWindowPlace(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    WindowPlace place;
    bool headerSeen = false;
    // Bit i stands for names[i]: a second "x=" finds bit 0 set and is refused, and the first six
    // bits must all be set at the end.
    unsigned seen = 0;  // one bit a key
    const char* names[] = {"x", "y", "width", "height", "maximised", "fullscreen", "symbols"};
    while (std::getline(lines, line)) {
        // A carriage return left by CRLF line ends would make the header comparison and the digit
        // check fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!headerSeen) {
            if (line != kHeader) return std::nullopt;
            headerSeen = true;
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        // Nothing is trimmed, so "x = 5" gives the key "x " and the whole text is refused.
        std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        int index = -1;
        for (int i = 0; i < 7; ++i)
            if (key == names[i]) index = i;
        if (index < 0 || (seen & (1u << index))) return std::nullopt;
        seen |= 1u << index;
        long number = 0;
        // The order of names decides the range: 0 and 1 may be negative, 2 and 3 start at 1, and
        // from 4 on only 0 or 1 passes.
        bool flag = index >= 4;
        if (!parseNumber(value, flag ? 0 : (index >= 2 ? 1 : -kLimit), flag ? 1 : kLimit, number)) return std::nullopt;
        switch (index) {
            case 0: place.x = static_cast<int>(number); break;
            case 1: place.y = static_cast<int>(number); break;
            case 2: place.width = static_cast<int>(number); break;
            case 3: place.height = static_cast<int>(number); break;
            case 4: place.maximised = number == 1; break;
            case 5: place.fullScreen = number == 1; break;
            default: place.symbols = number == 1; break;
        }
    }
    // Files from before the symbols have no line for them.
    if (!headerSeen || (seen & 0x3Fu) != 0x3Fu) return std::nullopt;
    return place;
}

std::string formatWindowPlace(const WindowPlace& place) {
    std::ostringstream out;
    out << "# Zorbelkan II: where its window was when the game last ended.\n"
        << kHeader << "\n"
        << "x=" << place.x << "\ny=" << place.y << "\nwidth=" << place.width << "\nheight=" << place.height
        << "\nmaximised=" << (place.maximised ? 1 : 0) << "\nfullscreen=" << (place.fullScreen ? 1 : 0)
        << "\nsymbols=" << (place.symbols ? 1 : 0) << "\n";
    return out.str();
}

std::string windowPlacePath() {
    const std::string folder = userConfigHome();
    return folder.empty() ? "" : folder + "/zorbelkan/window.ini";
}

std::optional<WindowPlace> loadWindowPlace(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parseWindowPlace(text);
}

bool saveWindowPlace(const std::string& path, const WindowPlace& place) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::path target(path);
    // An existing folder is no error here, so the error code is tested, not the result.
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) return false;
    // Made new beside the old one and renamed over it: a name planted there
    // (a link to another file of the player's) is replaced, never written through.
    return replaceFileWith(path, formatWindowPlace(place)) == 0;
}
