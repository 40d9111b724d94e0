/*
 * Turns the program's arguments into one CommandLine value and builds the texts that answer
 * --help, --version and a bad line. The arguments are gone through once, left to right, and the
 * first one that cannot be taken ends the reading; the checks between options and the choice of
 * verdict wait until the loop is over. Nothing here prints or exits: the caller gets a verdict or
 * a string to act on.
 */
#include "platform/command_line.h"

#ifndef ZORBELKAN_VERSION
#define ZORBELKAN_VERSION "0.0.0"
#endif

CommandLine readGameCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // Fills in the shared line and returns a copy of it. Options read before the bad one stay set
    // in that copy, so the verdict has to be looked at first.
    auto bad = [&line](std::string problem) {
        line.verdict = CommandLineVerdict::Bad;
        line.problem = std::move(problem);
        return line;
    };
    // Only noted during the loop, so that a bad argument further on still counts: "--help --foo"
    // is Bad, not Help.
    bool help = false, version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--fullscreen") {
            line.window.fullScreen = true;
        } else if (arg == "--window") {
            line.window.fullScreen = false;
        } else if (arg == "--symbols") {
            line.symbols = true;
        } else if (arg == "--no-symbols") {
            line.symbols = false;
        } else if (arg == "--data-dir") {
            // The next argument is taken as the folder even if it begins with a dash. Stepping i
            // past it keeps the loop from reading it again as an option.
            if (i + 1 >= args.size() || args[i + 1].empty()) return bad("--data-dir needs a folder");
            line.dataDir = args[++i];
        } else if (arg.rfind("--data-dir=", 0) == 0) {
            // 11 is the length of "--data-dir=", so "--data-dir=/tmp/z" leaves "/tmp/z".
            line.dataDir = arg.substr(11);
            if (line.dataDir.empty()) return bad("--data-dir needs a folder");
        } else if (arg == "--replay" || arg == "--record" || arg == "--last-key-shot") {
            // arg stays bound to the option when ++i moves on, so it can still choose the field.
            if (i + 1 >= args.size() || args[i + 1].empty()) return bad(arg + " needs a file");
            (arg == "--replay" ? line.replay : arg == "--record" ? line.record : line.lastKeyShot) = args[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return bad("unknown option " + arg);
        } else {
            // An empty argument ends up here too, having no first character to test for a dash.
            return bad("unexpected argument " + arg);
        }
    }
    // An empty string can stand for "not given" because the loop refuses empty values. Checked
    // here, the options may come in either order.
    if (!line.replay.empty() && !line.record.empty()) return bad("--replay watches a game: it records none");
    if (!line.lastKeyShot.empty() && line.replay.empty()) return bad("--last-key-shot goes with --replay");
    if (help) line.verdict = CommandLineVerdict::Help;
    else if (version) line.verdict = CommandLineVerdict::Version;
    return line;
}

const char* gameVersion() { return ZORBELKAN_VERSION; }

std::string versionLine(const std::string& program) { return program + " " + gameVersion(); }

// The parser stores the --replay value unchecked, so the ranks 1 to 10 are not enforced there.
std::string gameUsage() {
    return "usage: zorbelkan [--fullscreen | --window] [--symbols | --no-symbols] [--data-dir DIR]\n"
           "                [--record FILE]\n"
           "       zorbelkan [--fullscreen | --window] [--data-dir DIR] --replay FILE|N|last\n"
           "                [--last-key-shot FILE]\n"
           "       zorbelkan --help | --version\n"
           "\n"
           "Zorbelkan II, a colour-block puzzle game.\n"
           "\n"
           "  --fullscreen    start on the whole screen\n"
           "  --window        start in a window\n"
           "  --symbols       put a symbol of its colour on every block\n"
           "  --no-symbols    start without the symbols, though they were on last time\n"
           "  --data-dir DIR  play in DIR: the font zobl.fnt and the top-10 table Zobl.dat\n"
           "                  are kept there (made when missing)\n"
           "  --record FILE   also write the replay of each game played to FILE\n"
           "  --replay FILE   watch a replay: a file, N (1 to 10) the top ten's entry of\n"
           "                  that rank, or last, the last game played; Space pauses,\n"
           "                  Right or + faster, Left or - slower, Esc ends it\n"
           "  --last-key-shot FILE\n"
           "                  with --replay: save F12's picture of the screen the\n"
           "                  replay's last key was taken on as FILE\n"
           "  --help          show this text\n"
           "  --version       show the version\n"
           "\n"
           "The window's own keys: F9 symbols on and off, F11 (or Alt+Enter) full\n"
           "screen, F12 a screenshot, saved in the game folder as\n"
           "zorbelkan-YYYYMMDD-HHMMSS.png. F1 in the game shows how to play.\n"
           "\n"
           "Files:\n"
           "  the game folder   zobl.fnt and Zobl.dat: the folder given with --data-dir,\n"
           "                    else the current folder when it holds zobl.fnt, else\n"
           "                    $XDG_DATA_HOME/zorbelkan (~/.local/share/zorbelkan)\n"
           "  window.ini        the window's size and place, full screen and symbols as\n"
           "                    they were left, in $XDG_CONFIG_HOME/zorbelkan\n"
           "                    (~/.config/zorbelkan)\n"
           "  keys.ini          keys of your own for the game's keys, beside window.ini\n"
           "  replays           every game is recorded; the replays of the top ten and\n"
           "                    of the last game (last.zrp) are kept in the folder\n"
           "                    replays of the game folder\n";
}

// The problem lands mid-line, hence the texts given to bad have no full stop.
std::string badCommandLine(const std::string& program, const std::string& problem) {
    return program + ": " + problem + "; try '" + program + " --help'\n";
}
