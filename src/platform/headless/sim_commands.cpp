/*
 * Turns one command line into key presses, a screenshot, a look at the game's state, or an action
 * for the caller. The line is split into words, the first word picks the branch, and arguments are
 * checked before the branch does its work. Commands answered here append a reply ending in a
 * newline; run and idle append nothing on success, because their answer is due once the game has
 * run. The word list and the key list are static and reused, so commands must be carried out one
 * after another, not from several threads.
 */
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "model/state_json.h"
#include "platform/headless/sim.h"
#include "platform/png_writer.h"

namespace {

struct NamedKey {
    std::string_view name;
    KeyPress key;
};

// Names match exactly, case included: "enter" is unknown. Keys built with extended are kept apart
// from plain characters, so a new entry must use the right one of the two.
const NamedKey kNamedKeys[] = {
    {"Enter", KeyPress::character(keys::kEnter)},
    {"Esc", KeyPress::character(keys::kEsc)},
    {"Space", KeyPress::character(keys::kSpace)},
    {"Backspace", KeyPress::character(keys::kBackspace)},
    {"Tab", KeyPress::character(keys::kTab)},
    {"F1", KeyPress::extended(keys::kF1)},
    {"F2", KeyPress::extended(keys::kF2)},
    {"F3", KeyPress::extended(keys::kF3)},
    {"F4", KeyPress::extended(keys::kF4)},
    {"F5", KeyPress::extended(keys::kF5)},
    {"F6", KeyPress::extended(keys::kF6)},
    {"F7", KeyPress::extended(keys::kF7)},
    {"F8", KeyPress::extended(keys::kF8)},
    {"F9", KeyPress::extended(keys::kF9)},
    {"F10", KeyPress::extended(keys::kF10)},
    {"F11", KeyPress::extended(keys::kF11)},
    {"F12", KeyPress::extended(keys::kF12)},
    {"Home", KeyPress::extended(keys::kHome)},
    {"End", KeyPress::extended(keys::kEnd)},
    {"PgUp", KeyPress::extended(keys::kPgUp)},
    {"PgDn", KeyPress::extended(keys::kPgDn)},
    {"Up", KeyPress::extended(keys::kUp)},
    {"Down", KeyPress::extended(keys::kDown)},
    {"Left", KeyPress::extended(keys::kLeft)},
    {"Right", KeyPress::extended(keys::kRight)},
    {"Insert", KeyPress::extended(keys::kInsert)},
    {"Delete", KeyPress::extended(keys::kDelete)},
};

// The words of a line, split where the C library's isspace splits them. The
// sim reads a command per line: the views point into the line and the list is
// kept from one command to the next.
std::vector<std::string_view>& wordsOf(std::string_view text) {
    // The next call clears this list, so a caller must be done with the reference before splitting
    // another line.
    static std::vector<std::string_view> words;
    words.clear();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && blank(text[i])) ++i;
        size_t begin = i;
        while (i < text.size() && !blank(text[i])) ++i;
        // Blanks at the end of the line leave begin equal to i; without the test they would add an
        // empty word and upset the argument counts.
        if (i > begin) words.push_back(text.substr(begin, i - begin));
    }
    return words;
}

// A number of seconds: plain decimal, not negative, not absurdly large.
std::optional<double> secondsFrom(std::string_view word) {
    // The limit keeps the word and its closing zero within the 24 bytes below. The copy is needed
    // because strtod wants a terminated string, which a view into the line is not.
    if (word.empty() || word.size() > 20) return std::nullopt;
    char text[24];
    word.copy(text, word.size());
    text[word.size()] = '\0';
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The end check refuses trailing characters, as in "5x". Writing !(value >= 0) instead of
    // value < 0 also refuses "nan", which compares false with everything, and "inf" falls to the
    // upper limit.
    if (end != text + word.size() || !(value >= 0) || value > 1e7) return std::nullopt;
    return value;
}

// Appends one reply line.
void say(std::string& replies, std::string_view text) {
    replies.append(text);
    replies += '\n';
}

// Reason and word are joined as they stand, so a reason followed by a word must end in a blank:
// "unknown key " and "F13" give "error: unknown key F13".
void sayError(std::string& replies, std::string_view reason, std::string_view word = {}) {
    replies += "error: ";
    replies.append(reason);
    replies.append(word);
    replies += '\n';
}

// Taking the tones empties the record, so a second call with nothing played in between gives
// {"tones":[]}. A beep followed by 440 Hz for 2 ticks gives
// {"tones":[{"beep":true},{"hz":440,"ticks":2}]}.
void sayTones(std::string& replies) {
    replies += "{\"tones\":[";
    bool first = true;
    for (const RecordedTone& tone : takeRecordedTones()) {
        if (!first) replies += ',';
        first = false;
        if (tone.beep) {
            replies += "{\"beep\":true}";
        } else {
            char item[96];
            std::snprintf(item, sizeof item, "{\"hz\":%g,\"ticks\":%g}", tone.hz, tone.ticks);
            replies += item;
        }
    }
    replies += "]}\n";
}

// The size test must come first: for a text shorter than the tail the subtraction would wrap
// around and substr would throw.
bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::optional<KeyPress> keyByName(std::string_view name) {
    for (const NamedKey& named : kNamedKeys)
        if (name == named.name) return named.key;
    // A single character from 33 to 126 stands for itself. The blank, 32, can't be a word of its
    // own and goes by "Space".
    if (name.size() == 1 && name[0] > 32 && name[0] < 127) return KeyPress::character(static_cast<uint8_t>(name[0]));
    return std::nullopt;
}

SimCommand executeSimCommand(std::string_view line, std::string& replies) {
    // Matters most to type, which takes its text from the raw line: a script with CRLF line ends
    // would otherwise have its 13 refused as unprintable.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view>& words = wordsOf(line);
    SimCommand command;
    if (words.empty()) {
        sayError(replies, "empty command");
        return command;
    }
    const std::string_view verb = words[0];

    if (verb == "key") {
        if (words.size() < 2) {
            sayError(replies, "key needs at least one key name");
            return command;
        }
        // Every name is checked before any key goes in: a bad one queues none.
        static std::vector<KeyPress> named;
        // Holds the last key command's names, or the good ones before a bad name, until cleared
        // here.
        named.clear();
        for (size_t i = 1; i < words.size(); ++i) {
            const std::optional<KeyPress> key = keyByName(words[i]);
            if (!key) {
                sayError(replies, "unknown key ", words[i]);
                return command;
            }
            named.push_back(*key);
        }
        for (const KeyPress key : named) queueKey(key);
        say(replies, "ok");
        return command;
    }
    if (verb == "type") {
        // The text is the rest of the line after "type ", blanks included.
        size_t at = line.find("type");
        // Skips the verb and a single separator, so "type  hi" with two blanks queues " hi". A
        // bare "type" queues nothing and still answers "ok". Searching for the verb allows for
        // blanks before it.
        std::string_view text = line.size() > at + 5 ? line.substr(at + 5) : std::string_view();
        for (char c : text) {
            // Through uint8_t, bytes above 127 compare as large numbers whether or not char is
            // signed. The loop finishes before any key is queued, so a refused text leaves the
            // buffer as it was.
            auto byte = static_cast<uint8_t>(c);
            if (byte < 32 || byte > 126) {
                sayError(replies, "type takes printable characters only");
                return command;
            }
        }
        for (char c : text) queueKey(KeyPress::character(static_cast<uint8_t>(c)));
        say(replies, "ok");
        return command;
    }
    if (verb == "run" || verb == "idle") {
        const SimAction action = verb == "run" ? SimAction::Run : SimAction::Idle;
        if (words.size() > 2) {
            sayError(replies, verb == "run" ? "run takes one number of seconds" : "idle takes one number of seconds");
            return command;
        }
        // The default serves idle alone, as its time limit; run without a number is refused below.
        double seconds = 60;
        if (words.size() == 2) {
            auto given = secondsFrom(words[1]);
            if (!given) {
                sayError(replies, "bad number of seconds ", words[1]);
                return command;
            }
            seconds = *given;
        } else if (action == SimAction::Run) {
            sayError(replies, "run needs a number of seconds");
            return command;
        }
        // No reply yet: the caller turns the seconds into an end time, and "ok" or "timeout"
        // follows when the game gets there.
        command.action = action;
        command.seconds = seconds;
        return command;
    }
    if (verb == "shot") {
        if (words.size() != 2) {
            sayError(replies, "shot needs one file name");
            return command;
        }
        const std::string path(words[1]);
        bool ok;
        // The ending picks the writer, so a name with neither ending is refused before any file is
        // touched. The test is case-sensitive: "a.PNG" is refused.
        if (endsWith(path, ".pgm")) {
            ok = writeScreenPgm(path, theCanvas());
        } else if (endsWith(path, ".png")) {
            ok = writeScreenPng(path, theCanvas());
        } else {
            sayError(replies, "shot writes .pgm or .png");
            return command;
        }
        if (ok)
            say(replies, "ok");
        else
            sayError(replies, "cannot write ", path);
        return command;
    }
    if (verb == "state") {
        if (words.size() != 1) {
            sayError(replies, "state takes no arguments");
            return command;
        }
        appendGameStateJson(replies);
        replies += '\n';
        return command;
    }
    if (verb == "tones") {
        if (words.size() != 1) {
            sayError(replies, "tones takes no arguments");
            return command;
        }
        sayTones(replies);
        return command;
    }
    if (verb == "focus-lost") {
        // What the window does when it loses focus or is minimised.
        if (words.size() != 1) {
            sayError(replies, "focus-lost takes no arguments");
            return command;
        }
        // Sets a request rather than queueing a key, so "ok" means the pause was asked for, not
        // that the game has paused.
        requestPause();
        say(replies, "ok");
        return command;
    }
    if (verb == "quit") {
        // The reply goes in before the caller sees Quit and stops, so "ok" is among the last
        // replies written out. Further words on the line are ignored.
        command.action = SimAction::Quit;
        say(replies, "ok");
        return command;
    }
    sayError(replies, "unknown command ", verb);
    return command;
}

SimCommand executeSimCommand(const std::string& line) {
    std::string replies;
    SimCommand command = executeSimCommand(std::string_view(line), replies);
    // Run and idle leave replies empty when accepted, and back() on an empty string is undefined,
    // hence the first test.
    if (!replies.empty() && replies.back() == '\n') replies.pop_back();
    command.reply = std::move(replies);
    return command;
}
