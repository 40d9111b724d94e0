// The replays kept beside the top ten, in the game folder's "replays" folder:
// the replay of each entry of the table, removed when its entry leaves it,
// and the last game played ("last.zrp"). "Zobl.dat" knows nothing of them: a
// missing or damaged replay never touches the table.
#pragma once
#include <string>

#include "model/high_scores.h"
#include "model/replay_file.h"

constexpr const char* kReplayFolder = "replays";

// For the game's end: keeps the replay as the last game, and as its entry's
// when the game just ranked; then removes the replays of entries that left
// the table as saved. A failure is told on standard error; the game goes on.
void keepReplay(const Replay& replay);

// The file of the replay of the table's entry of rank 1 to 10, "" when the
// entry is empty; the file may be missing (an entry older than replays).
std::string replayFileOfRank(const HighScoreTable& table, int rank);
std::string lastReplayFile();

// The top ten as "Zobl.dat" holds it, read without making or changing it
// (empty when there is none), for finding the entries' replays.
HighScoreTable storedTopTen();

// The file name of an entry's replay, copy 1, 2, ... for identical entries:
// "S<score>-R<round>-L<level>-<date>-<name>.zrp", the name's blanks as "_"
// and its slashes as "+".
std::string replayFileNameFor(const HighScoreEntry& entry, int copy);
