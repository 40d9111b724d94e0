// The whole sim on any script: the options and commands of the input run the
// game from start-up, in the folder of this process, with the virtual time a
// script may ask for capped so that one input stays quick. Shots and the
// top-10 file are written here and removed before the next input.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/headless/sim.h"
#include "platform/keyboard.h"

namespace {

// Enough for the title and a little play.
constexpr double kSecondsPerInput = 12;

std::string builtFont;
long shotsSeen = 0;
int scriptFile = -1;
std::string scriptPath;

// The first words of a line as the sim splits them: at every blank of the C
// library, vertical tab and form feed included. count stops at 3.
struct FirstWords {
    std::string_view word[3];
    int count = 0;
};

FirstWords firstWordsOf(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    FirstWords words;
    size_t i = 0;
    while (words.count < 3) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i == line.size()) break;
        size_t begin = i;
        while (i < line.size() && !blank(line[i])) ++i;
        words.word[words.count++] = line.substr(begin, i - begin);
    }
    return words;
}

// The seconds a run or idle will take as the sim reads the number, or -1
// for a number it refuses.
double secondsIn(const std::string& word) {
    if (word.empty() || word.size() > 20) return -1;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !(value >= 0) || value > 1e7) return -1;
    return value;
}

// The script as given, but run and idle ask for no more time than is left of
// the input's share, and shots stay in the current folder.
std::string cappedScript(const uint8_t* data, size_t size, std::vector<std::string>& shots) {
    std::string script, line;
    double left = kSecondsPerInput;
    auto take = [&]() {
        const FirstWords words = firstWordsOf(line);
        const std::string_view verb = words.word[0];
        if ((verb == "run" || verb == "idle") && words.count <= 2) {
            double asked = words.count == 2 ? secondsIn(std::string(words.word[1])) : verb == "idle" ? 60 : -1;
            if (asked > left) {
                char capped[64];
                std::snprintf(capped, sizeof capped, "%s %.3f", verb == "run" ? "run" : "idle", left);
                line = capped;
                asked = left;
            }
            if (asked > 0) left -= asked;
        } else if (verb == "shot") {
            // Only in the current folder, and only every 64th: a picture takes long to write.
            if (words.count != 2 || line.find('/') != std::string::npos || shotsSeen++ % 64 != 0)
                line = "state";
            else
                shots.emplace_back(words.word[1]);
        }
        script += line;
        script += '\n';
        line.clear();
    };
    const char* text = reinterpret_cast<const char*>(data);
    for (size_t at = 0; at < size;) {
        const void* newline = std::memchr(text + at, '\n', size - at);
        const size_t end = newline ? static_cast<size_t>(static_cast<const char*>(newline) - text) : size;
        line.assign(text + at, end - at);
        at = end + 1;
        take();
    }
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpFuzzProcess();
    builtFont = readWholeFileText(ZORBELKAN_FONT);
    if (builtFont.empty()) std::abort();
    scriptFile = ::memfd_create("script", MFD_CLOEXEC);
    if (scriptFile < 0) std::abort();
    scriptPath = "/proc/self/fd/" + std::to_string(scriptFile);
    // The replies are many and of no interest here.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> shots;
    std::string script = cappedScript(data, size, shots);
    // The script lives in memory: writing a file for every input (the file
    // system writes out at once a file cut short and filled again) was the
    // dearest part of a short input.
    if (::ftruncate(scriptFile, 0) != 0 ||
        ::pwrite(scriptFile, script.data(), script.size(), 0) != static_cast<ssize_t>(script.size()))
        std::abort();
    // The game only reads the font; it is written again should it be missing or changed in size.
    struct stat font {};
    if (::stat("zobl.fnt", &font) != 0 || static_cast<size_t>(font.st_size) != builtFont.size()) {
        ::unlink("zobl.fnt");
        writeWholeFile("zobl.fnt", reinterpret_cast<const uint8_t*>(builtFont.data()), builtFont.size());
    }
    ::unlink("Zobl.dat");

    clearKeyBuffer();
    char program[] = "zorbelkan-sim", seedOption[] = "--seed", seed[] = "7";
    char* argv[] = {program, seedOption, seed, scriptPath.data(), nullptr};
    runSim(4, argv);
    for (const std::string& name : shots) ::unlink(name.c_str());
    return 0;
}
