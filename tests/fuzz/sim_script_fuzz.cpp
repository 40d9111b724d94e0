// The whole sim on any script: the options and commands of the input run the
// game from start-up, in the folder of this process, with the virtual time a
// script may ask for capped so that one input stays quick. Shots and the
// top-10 file are written here and removed before the next input.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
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

bool startsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// The script as given, but run and idle ask for no more time than is left of
// the input's share, and shots stay in the current folder.
std::string cappedScript(const uint8_t* data, size_t size, std::vector<std::string>& shots) {
    std::string script, line;
    double left = kSecondsPerInput;
    auto take = [&]() {
        size_t begin = line.find_first_not_of(" \t");
        std::string word = begin == std::string::npos ? "" : line.substr(begin);
        if (startsWith(word, "run ") || startsWith(word, "idle")) {
            double asked = startsWith(word, "idle") && word.size() <= 5 ? 60 : std::strtod(word.c_str() + 4, nullptr);
            if (!(asked >= 0)) asked = 0;
            if (asked > left) {
                char capped[64];
                std::snprintf(capped, sizeof capped, "%s %.3f", startsWith(word, "run") ? "run" : "idle", left);
                line = capped;
                asked = left;
            }
            left -= asked;
        } else if (startsWith(word, "shot")) {
            // Only in the current folder, and only every 64th: a picture takes long to write.
            if (line.find('/') != std::string::npos || shotsSeen++ % 64 != 0) line = "state";
            else shots.push_back(word.substr(4));
        }
        script += line;
        script += '\n';
        line.clear();
    };
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') take();
        else line.push_back(static_cast<char>(data[i]));
    }
    if (!line.empty()) take();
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
    for (std::string name : shots) {
        size_t begin = name.find_first_not_of(" \t\r");
        if (begin == std::string::npos) continue;
        name = name.substr(begin);
        ::unlink(name.substr(0, name.find_first_of(" \t\r")).c_str());
    }
    return 0;
}
