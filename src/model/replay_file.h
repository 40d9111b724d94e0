// A recorded game as a file: the state the game started from, the result it
// reached and every key it took, with the moment it took it. The layout is
// docs/replay-format.md; decodeReplay checks all of it before anything plays.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"

constexpr uint8_t kReplayFormatVersion = 1;
// Far beyond the longest game (an 11-round game takes a few kilobytes); a
// larger file is refused before it is read.
constexpr size_t kReplayMaxBytes = 1 << 20;
constexpr int kReplayTableBytes = 280;  // the ten records of "Zobl.dat"

enum class GameEnding : uint8_t { Lost = 1, Won = 2, Quit = 3 };

// The round's pause the platform asked for (the window lost the focus, the
// tab was hidden) is kept among the keys at the moment the round took it, as
// the extended key of scan code FF, which no keyboard gives (FF FF in the
// file). A replay asks for the pause again at that moment rather than typing
// an F2, which the keyboard's emptying after the round's banner would drop.
constexpr KeyPress kPlatformPauseMark{2, {0, 0xFF}};
inline bool isPlatformPauseMark(const KeyPress& key) { return key.isScan(kPlatformPauseMark.bytes[1]); }

// A key and the milliseconds since the key before it (the first: since Start).
struct ReplayKey {
    uint32_t afterMs = 0;
    KeyPress key;
};

struct ReplayResult {
    GameEnding ending = GameEnding::Lost;
    int32_t score = 0;
    int16_t round = 0;
    std::string name;  // as entered, trailing blanks dropped; "" when the game did not rank
};

struct Replay {
    std::string gameVersion;
    // The state at the main menu's Start.
    int16_t level = 1;
    bool soundOn = true;
    bool symbolsOn = false;
    std::string date;            // mm-dd-yyyy, as the game read the calendar
    uint32_t dayStartTicks = 0;  // clock ticks from midnight to the program's start
    uint32_t startMs = 0;        // milliseconds from the program's start to Start
    uint32_t randomState = 0;
    ReplayResult result;
    // The top-10 records as the game read them when the game ended, if it did.
    bool hasTable = false;
    std::array<uint8_t, kReplayTableBytes> table{};
    std::vector<ReplayKey> keys;
};

std::vector<uint8_t> encodeReplay(const Replay& replay);

enum class ReplayProblem { None, Empty, NotAReplay, OtherVersion, TooLarge, Damaged };

struct ReplayReading {
    ReplayProblem problem = ReplayProblem::None;
    std::string why;  // for a problem: one line saying what is wrong
    Replay replay;
};
// Checks the size, the mark, the version and the checksum, then every field;
// only a replay that passes all of them comes back without a problem.
ReplayReading decodeReplay(const uint8_t* bytes, size_t size);

// The CRC-32 (as zlib's) a replay ends with, over every byte before it.
uint32_t replayChecksum(const uint8_t* bytes, size_t size);

// The name's characters as the name entry takes them (A to Z, blank, full stop, slash).
bool isNameCharacter(char c);
