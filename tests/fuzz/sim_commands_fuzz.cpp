// The sim's command reader on any line: every command is answered with one
// line and nothing else happens outside the game's own state. Files a shot
// would write go to this process's temporary folder and are removed again.
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/headless/sim.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

std::vector<std::string> linesOf(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size && lines.size() <= 64; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<char>(data[i]));
    }
    return lines;
}

bool endsWith(const std::string& text, const char* tail) {
    std::string t = tail;
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// A shot may only name a file in the current folder. Writing a picture takes
// far longer than anything else here, so only every 64th one is written; the
// rest of the shot lines, those the reader refuses, all run.
long shotsSeen = 0;
bool safeToRun(const std::string& line) {
    if (line.find("shot") == std::string::npos) return true;
    if (line.find('/') != std::string::npos) return false;
    std::string trimmed = line.substr(0, line.find_last_not_of(" \t\r") + 1);
    bool writes = endsWith(trimmed, ".png") || endsWith(trimmed, ".pgm");
    return !writes || shotsSeen++ % 64 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpFuzzProcess();
    selectGraphicsMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearKeyBuffer();
    for (const std::string& line : linesOf(data, size)) {
        if (!safeToRun(line)) continue;
        SimCommand command = executeSimCommand(line);
        bool runs = command.action == SimAction::Run || command.action == SimAction::Idle;
        // Every command answers, except run and idle, which answer once the game has run.
        if (runs != command.reply.empty()) __builtin_trap();
        if (command.reply.find('\n') != std::string::npos) __builtin_trap();
        if (runs && !(command.seconds >= 0 && command.seconds <= 1e7)) __builtin_trap();
        // A shot that was written is removed again.
        size_t at = line.find("shot");
        if (at != std::string::npos) {
            std::string rest = line.substr(at + 4);
            size_t begin = rest.find_first_not_of(" \t\r");
            if (begin != std::string::npos) {
                rest = rest.substr(begin);
                size_t end = rest.find_first_of(" \t\r");
                ::unlink(rest.substr(0, end).c_str());
            }
        }
    }
    clearKeyBuffer();
    return 0;
}
