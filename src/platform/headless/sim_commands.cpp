#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "model/state_json.h"
#include "platform/headless/sim.h"
#include "platform/png_writer.h"

namespace {

struct NamedKey {
    const char* name;
    KeyPress key;
};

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

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A number of seconds: plain decimal, not negative, not absurdly large.
std::optional<double> secondsFrom(const std::string& word) {
    if (word.empty() || word.size() > 20) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !(value >= 0) || value > 1e7) return std::nullopt;
    return value;
}

SimCommand answer(std::string reply) {
    SimCommand command;
    command.reply = std::move(reply);
    return command;
}

std::string tonesJson() {
    std::string json = "{\"tones\":[";
    bool first = true;
    for (const RecordedTone& tone : takeRecordedTones()) {
        if (!first) json += ",";
        first = false;
        if (tone.beep) {
            json += "{\"beep\":true}";
        } else {
            char item[96];
            std::snprintf(item, sizeof item, "{\"hz\":%g,\"ticks\":%g}", tone.hz, tone.ticks);
            json += item;
        }
    }
    return json + "]}";
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::optional<KeyPress> keyByName(const std::string& name) {
    for (const NamedKey& named : kNamedKeys)
        if (name == named.name) return named.key;
    if (name.size() == 1 && name[0] > 32 && name[0] < 127) return KeyPress::character(static_cast<uint8_t>(name[0]));
    return std::nullopt;
}

SimCommand executeSimCommand(const std::string& rawLine) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = wordsOf(line);
    if (words.empty()) return answer("error: empty command");
    const std::string& verb = words[0];

    if (verb == "key") {
        if (words.size() < 2) return answer("error: key needs at least one key name");
        std::vector<KeyPress> pressed;
        for (size_t i = 1; i < words.size(); ++i) {
            auto key = keyByName(words[i]);
            if (!key) return answer("error: unknown key " + words[i]);
            pressed.push_back(*key);
        }
        for (KeyPress key : pressed) queueKey(key);
        return answer("ok");
    }
    if (verb == "type") {
        // The text is the rest of the line after "type ", blanks included.
        size_t at = line.find("type");
        std::string text = line.size() > at + 5 ? line.substr(at + 5) : "";
        for (char c : text) {
            auto byte = static_cast<uint8_t>(c);
            if (byte < 32 || byte > 126) return answer("error: type takes printable characters only");
        }
        for (char c : text) queueKey(KeyPress::character(static_cast<uint8_t>(c)));
        return answer("ok");
    }
    if (verb == "run" || verb == "idle") {
        SimCommand command;
        command.action = verb == "run" ? SimAction::Run : SimAction::Idle;
        if (words.size() > 2) return answer("error: " + verb + " takes one number of seconds");
        if (words.size() == 2) {
            auto seconds = secondsFrom(words[1]);
            if (!seconds) return answer("error: bad number of seconds " + words[1]);
            command.seconds = *seconds;
        } else if (command.action == SimAction::Run) {
            return answer("error: run needs a number of seconds");
        } else {
            command.seconds = 60;
        }
        return command;
    }
    if (verb == "shot") {
        if (words.size() != 2) return answer("error: shot needs one file name");
        const std::string& path = words[1];
        bool ok;
        if (endsWith(path, ".pgm")) {
            ok = writeScreenPgm(path, theCanvas());
        } else if (endsWith(path, ".png")) {
            ok = writeScreenPng(path, theCanvas());
        } else {
            return answer("error: shot writes .pgm or .png");
        }
        return answer(ok ? "ok" : "error: cannot write " + path);
    }
    if (verb == "state") {
        if (words.size() != 1) return answer("error: state takes no arguments");
        return answer(gameStateJson());
    }
    if (verb == "tones") {
        if (words.size() != 1) return answer("error: tones takes no arguments");
        return answer(tonesJson());
    }
    if (verb == "focus-lost") {
        // What the window does when it loses focus or is minimised.
        if (words.size() != 1) return answer("error: focus-lost takes no arguments");
        requestPause();
        return answer("ok");
    }
    if (verb == "quit") {
        SimCommand command;
        command.action = SimAction::Quit;
        command.reply = "ok";
        return command;
    }
    return answer("error: unknown command " + verb);
}
