// zorbelkan-sim --replay FILE: a recorded game played headless at full speed
// and its result compared with the recorded one; --record FILE: each game's
// replay written to FILE.
#pragma once
#include <string>

// Prints one line of JSON; 0 when the results agree, 1 when the replay plays
// to another result, 2 when the file cannot be read or is no sound replay
// (one line on standard error says which).
// The shots, each "" for none, .pgm or .png as the shot command writes them:
// the screen the replay ends on (the one the game shows once its last screen
// is over, which the window keeps on show), and the screen the game took the
// replay's last key on, as it stood before the key did anything.
struct ReplayShots {
    std::string atEnd;
    std::string atLastKey;
};
int verifyReplayFile(const std::string& path, const ReplayShots& shots = {});

// From now on every finished game's replay is written to path (the last
// wins; "" for none), and with keep also kept beside the top ten in the
// folder's "replays", as the window keeps them.
void recordReplaysTo(const std::string& path, bool keep);
