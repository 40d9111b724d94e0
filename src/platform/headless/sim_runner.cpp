#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_loop.h"
#include "model/symbol_switch.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/headless/sim.h"
#include "platform/headless/sim_replay.h"
#include "platform/program.h"

namespace {

// The end of the commands (end of input or quit): the sim stops, status 0.
struct SimStop {};

// Commands come in through a buffer of our own, replies go out through
// another. The replies are written out whenever the sim is about to wait for
// more input, so a driver that waits for a reply before it sends the next
// command always gets it, and at the end however the sim ends; a script's
// replies go out in large writes instead of one each.
int input = 0;
std::string inputBuffer;
size_t inputAt = 0;
std::string replies;
constexpr size_t kChunkBytes = 1 << 16;  // a read of input, and the replies written at once

void flushReplies() {
    if (!replies.empty()) std::fwrite(replies.data(), 1, replies.size(), stdout);
    replies.clear();
    std::fflush(stdout);
}

void reply(std::string_view line) {
    replies.append(line);
    replies += '\n';
    if (replies.size() >= kChunkBytes) flushReplies();
}

// False at the end of the input (or when it cannot be read any further).
bool readMoreInput() {
    flushReplies();
    inputBuffer.resize(kChunkBytes);
    ssize_t got;
    do {
        got = ::read(input, inputBuffer.data(), inputBuffer.size());
    } while (got < 0 && errno == EINTR);
    inputBuffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    inputAt = 0;
    return got > 0;
}

// A command line longer than this is no command: it is answered with an
// error as soon as it runs past, and skipped to its end without being kept.
constexpr size_t kLongestLine = 1 << 16;
constexpr const char* kTooLong = "error: line longer than 65536 bytes";
bool skippingLongLine = false;

// Gives the next line; tooLong (with line empty) when it runs past
// kLongestLine: the next call reads past the rest of it first.
bool readLine(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    for (;;) {
        if (inputAt == inputBuffer.size() && !readMoreInput()) {
            skippingLongLine = false;
            return !line.empty();
        }
        const char* begin = inputBuffer.data() + inputAt;
        const size_t left = inputBuffer.size() - inputAt;
        const void* newline = std::memchr(begin, '\n', left);
        const size_t length = newline ? static_cast<size_t>(static_cast<const char*>(newline) - begin) : left;
        inputAt += newline ? length + 1 : length;
        if (skippingLongLine) {
            skippingLongLine = !newline;
            continue;
        }
        if (line.size() + length > kLongestLine) {
            line.clear();
            tooLong = true;
            skippingLongLine = !newline;
            return true;
        }
        line.append(begin, length);
        if (newline) return true;
    }
}

struct Target {
    bool active = false;
    SimAction action = SimAction::None;
    int64_t untilMs = 0;
};
Target target;

// Steps the clock by 1 ms at every wait, as the sim once did, for the tests
// that compare both ways of moving it.
bool stepEveryMs = false;

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// A reply that repeats a word holding the byte 0 ends there, as it always has
// (the line is written as a C string).
void endReplyAtNul(size_t replyStart) {
    const size_t nul = replies.find('\0', replyStart);
    if (nul != std::string::npos) replies.erase(nul, replies.size() - 1 - nul);
}

// Reads and answers commands until one lets the game run.
void readUntilTheGameRuns() {
    static std::string line;
    bool tooLong = false;
    while (readLine(line, tooLong)) {
        if (tooLong) {
            reply(kTooLong);
            continue;
        }
        if (blank(line)) continue;
        const size_t replyStart = replies.size();
        SimCommand command = executeSimCommand(std::string_view(line), replies);
        endReplyAtNul(replyStart);
        if (command.action == SimAction::Quit) throw SimStop{};
        if (command.action == SimAction::Run || command.action == SimAction::Idle) {
            target.active = true;
            target.action = command.action;
            target.untilMs = headlessElapsedMs() + static_cast<int64_t>(command.seconds * 1000.0 + 0.5);
            return;
        }
        if (replies.size() >= kChunkBytes) flushReplies();
    }
    throw SimStop{};
}

// "ok t=12.345": the virtual time in seconds with three decimals.
void finish(std::string_view word) {
    const int64_t ms = headlessElapsedMs();
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, ms / 1000).ptr;
    replies.append(word);
    replies += " t=";
    replies.append(digits, end);
    const auto thousandths = static_cast<int>(ms % 1000);
    replies += '.';
    replies += static_cast<char>('0' + thousandths / 100);
    replies += static_cast<char>('0' + thousandths / 10 % 10);
    replies += static_cast<char>('0' + thousandths % 10);
    replies += '\n';
    if (replies.size() >= kChunkBytes) flushReplies();
    target.active = false;
}

void onWait(WaitKind kind) {
    bool readCommands = false;
    for (;;) {
        if (!target.active) {
            readUntilTheGameRuns();
            readCommands = true;
        }
        // A pause just asked for is the game's to take at its next look, as a
        // key would be: idle lets it look once more before it answers.
        const bool pauseJustAsked = readCommands && pauseRequestWaiting();
        if (target.action == SimAction::Idle && kind == WaitKind::ForKey && !keyWaiting() && !pauseJustAsked) {
            finish("ok");
            continue;
        }
        if (headlessElapsedMs() >= target.untilMs) {
            finish(target.action == SimAction::Run ? "ok" : "timeout");
            continue;
        }
        break;
    }
    // Commands may have put keys in or asked for a pause: the game must see
    // them a millisecond on, as it always has. Otherwise nothing is due before
    // the end of the run.
    if (!readCommands && !stepEveryMs) allowHeadlessLeap(target.untilMs);
}

constexpr const char* kSimUsage =
    "usage: zorbelkan-sim [--seed N] [--clock SECONDS] [--date MM-DD-YYYY] [--fail-file STEP:N:ERRNUM]... [--symbols]\n"
    "                     [--step-every-ms] [--record FILE] [--keep-replays] [SCRIPT]\n"
    "       zorbelkan-sim --replay FILE [--shot FILE.pgm|.png] [--last-key-shot FILE.pgm|.png]\n"
    "       zorbelkan-sim --help | --version\n";

constexpr const char* kSimHelp =
    "\n"
    "Zorbelkan II on a headless screen, for scripts, tests and bots: one command\n"
    "a line from SCRIPT or standard input, one reply a line on standard output.\n"
    "The game reads zobl.fnt and keeps Zobl.dat in the current folder.\n"
    "\n"
    "  --seed N            the random seed (default: the clock)\n"
    "  --clock SECONDS     the time of day at start, seconds since midnight (43200)\n"
    "  --date MM-DD-YYYY   the calendar's date\n"
    "  --fail-file STEP:N:ERRNUM\n"
    "                      the N-th file STEP (open lock read write sync close load)\n"
    "                      fails once with the game's error number ERRNUM\n"
    "  --symbols           start with the colour-blind symbols on the blocks\n"
    "  --step-every-ms     step the virtual clock 1 ms at a time, never leaping\n"
    "  --record FILE       write the replay of each game played to FILE\n"
    "  --keep-replays      keep the top ten's and the last game's replays in replays/\n"
    "  --replay FILE       play a replay at full speed and check the result it reaches\n"
    "                      against the recorded one (exit 0 when they agree, 1 when\n"
    "                      not, 2 when the file cannot be read or is no replay)\n"
    "  --shot FILE         with --replay: the screen the replay ends on, as the shot\n"
    "                      command writes it (.pgm the attributes, .png the picture)\n"
    "  --last-key-shot FILE\n"
    "                      with --replay: the screen the game took the replay's last\n"
    "                      key on, before the key did anything\n"
    "\n"
    "Commands: key NAME..., type TEXT, run SECONDS, idle [SECONDS], shot FILE.pgm|.png,\n"
    "state, tones, focus-lost, quit (see zorbelkan-sim(6)).\n";

int usage(const char* message) {
    std::fputs(badCommandLine("zorbelkan-sim", message).c_str(), stderr);
    return 2;
}

// A script that cannot be played: the command line was right, so no hint of
// --help, only what is wrong with the file.
int badScript(const std::string& problem) {
    std::fprintf(stderr, "zorbelkan-sim: %s\n", problem.c_str());
    return 2;
}

bool validDate(const std::string& date) {
    if (date.size() != 10 || date[2] != '-' || date[5] != '-') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (date[i] < '0' || date[i] > '9') return false;
    int month = std::atoi(date.substr(0, 2).c_str()), day = std::atoi(date.substr(3, 2).c_str());
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool wholeNumber(const char* text, double low, double high, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *text != '\0' && *end == '\0' && value >= low && value <= high;
}

// --fail-file STEP:N:ERRNUM: the N-th time the game takes that file step (of
// any file, counted from the start), the step fails with ERRNUM; the step run
// again after the error screen then goes through. For failures a real disk
// cannot be made to show here, such as a drive that is not ready.
struct FileFault {
    FileStep step;
    long occurrence;
    int16_t errorNumber;
};
std::vector<FileFault> fileFaults;
long stepsTaken[8] = {};

int16_t injectFileFault(FileStep step, const std::string&) {
    long seen = ++stepsTaken[static_cast<int>(step)];
    for (const FileFault& fault : fileFaults)
        if (fault.step == step && fault.occurrence == seen) return fault.errorNumber;
    return 0;
}

bool parseFileFault(const std::string& text, FileFault& fault) {
    static const struct { const char* name; FileStep step; } steps[] = {
        {"open", FileStep::Open},   {"lock", FileStep::Lock},      {"read", FileStep::Read},
        {"write", FileStep::Write}, {"sync", FileStep::Sync},      {"close", FileStep::Close},
        {"load", FileStep::LoadImage}};
    size_t first = text.find(':');
    if (first == std::string::npos) return false;
    size_t second = text.find(':', first + 1);
    if (second == std::string::npos) return false;
    std::string name = text.substr(0, first);
    bool known = false;
    for (const auto& s : steps)
        if (name == s.name) fault.step = s.step, known = true;
    double occurrence, number;
    if (!known || !wholeNumber(text.substr(first + 1, second - first - 1).c_str(), 1, 1e9, occurrence) ||
        !wholeNumber(text.substr(second + 1).c_str(), 1, 32767, number) || occurrence != static_cast<long>(occurrence) ||
        number != static_cast<int>(number))
        return false;
    fault.occurrence = static_cast<long>(occurrence);
    fault.errorNumber = static_cast<int16_t>(number);
    return true;
}

// Closes the script and writes out the last replies when the sim is done,
// however it ends.
struct EndOfRun {
    ~EndOfRun() {
        flushReplies();
        if (input != 0) ::close(input);
        input = 0;
        inputBuffer.clear();
        inputAt = 0;
    }
};

}  // namespace

int runSim(int argc, char** argv) {
    // A second run in the same process (tests, fuzzing) starts afresh.
    input = 0;
    inputBuffer.clear();
    inputAt = 0;
    replies.clear();
    skippingLongLine = false;
    stepEveryMs = false;
    target = Target{};
    fileFaults.clear();
    for (long& count : stepsTaken) count = 0;
    HeadlessOptions options;
    int16_t symbols = 0;
    const char* script = nullptr;
    const char* replayFile = nullptr;
    ReplayShots replayShots;
    std::string recordFile;
    bool keepReplays = false;
    bool gameOptions = false;  // options a replay brings along itself
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help") {
            std::fputs(kSimUsage, stdout);
            std::fputs(kSimHelp, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts(versionLine("zorbelkan-sim").c_str());
            return 0;
        } else if (arg == "--seed") {
            const char* text = value();
            double seed;
            if (!text || !wholeNumber(text, 0, 4294967295.0, seed) || seed != static_cast<double>(static_cast<uint32_t>(seed)))
                return usage("--seed takes a whole number 0 to 4294967295");
            options.seed = static_cast<uint32_t>(seed);
            gameOptions = true;
        } else if (arg == "--clock") {
            const char* text = value();
            double seconds;
            if (!text || !wholeNumber(text, 0, 86399.999, seconds)) return usage("--clock takes seconds since midnight, 0 to 86399");
            options.dayStartSeconds = seconds;
            gameOptions = true;
        } else if (arg == "--date") {
            const char* text = value();
            if (!text || !validDate(text)) return usage("--date takes MM-DD-YYYY");
            options.date = text;
            gameOptions = true;
        } else if (arg == "--symbols") {
            symbols = 1;
            gameOptions = true;
        } else if (arg == "--fail-file") {
            const char* text = value();
            FileFault fault{};
            if (!text || !parseFileFault(text, fault))
                return usage("--fail-file takes STEP:N:ERRNUM, STEP one of open lock read write sync close load");
            fileFaults.push_back(fault);
            gameOptions = true;
        } else if (arg == "--replay") {
            replayFile = value();
            if (!replayFile || !*replayFile) return usage("--replay takes a file");
        } else if (arg == "--shot" || arg == "--last-key-shot") {
            const char* text = value();
            const std::string name = text ? text : "";
            if (name.size() <= 4 || !(name.ends_with(".pgm") || name.ends_with(".png")))
                return usage((arg + " takes a file ending in .pgm or .png").c_str());
            (arg == "--shot" ? replayShots.atEnd : replayShots.atLastKey) = name;
        } else if (arg == "--record") {
            const char* text = value();
            if (!text || !*text) return usage("--record takes a file");
            recordFile = text;
        } else if (arg == "--keep-replays") {
            keepReplays = true;
            gameOptions = true;
        } else if (arg == "--step-every-ms") {
            stepEveryMs = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usage(("unknown option " + arg).c_str());
        } else if (!script) {
            script = argv[i];
        } else {
            return usage("only one script");
        }
    }
    if (replayFile) {
        if (script || gameOptions || !recordFile.empty())
            return usage("--replay plays the replay's own game: no script and no other option");
        setFileFaultHook(nullptr);
        return verifyReplayFile(replayFile, replayShots);
    }
    if (!replayShots.atEnd.empty() || !replayShots.atLastKey.empty())
        return usage("--shot and --last-key-shot go with --replay");
    if (script && std::strcmp(script, "-") != 0) {
        input = ::open(script, O_RDONLY | O_CLOEXEC);
        if (input < 0) {
            const int why = errno;
            input = 0;
            return badScript(std::string("cannot read ") + script + ": " + std::strerror(why));
        }
        struct stat status {};
        if (::fstat(input, &status) == 0 && S_ISDIR(status.st_mode)) {
            ::close(input);
            input = 0;
            return badScript(std::string(script) + " is a folder, not a script");
        }
    }
    EndOfRun closeAndFlushAtTheEnd;

    configureHeadless(options);
    symbolsOn = symbols;
    setFileFaultHook(fileFaults.empty() ? nullptr : injectFileFault);
    setKeyBufferCapacity(1 << 20);
    setHeadlessWaitHook(onWait);
    recordReplaysTo(recordFile, keepReplays);
    try {
        runGame();
    } catch (const SimStop&) {
        return 0;
    } catch (const ProgramEnd&) {
        // The game has ended the program: the command that was running and
        // every later one are answered "exited".
        if (target.active) reply("exited");
        std::string line;
        bool tooLong = false;
        while (readLine(line, tooLong))
            if (tooLong || !blank(line)) reply("exited");
        return 0;
    } catch (const std::exception& fault) {
        // Out of memory, say: the replies so far still go out (at the end of
        // the run), then one line says why the sim stopped.
        flushReplies();
        std::fprintf(stderr, "zorbelkan-sim: stopped: %s\n", fault.what());
        return 1;
    }
    return 0;
}
