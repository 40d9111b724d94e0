// zorbelkan-sim --replay FILE: a recorded game played headless at full speed
// and its result compared with the recorded one; --record FILE: each game's
// replay written to FILE.
#pragma once
#include <string>

// Prints one line of JSON; 0 when the results agree, 1 when the replay plays
// to another result, 2 when the file cannot be read or is no sound replay
// (one line on standard error says which).
int verifyReplayFile(const std::string& path);

// From now on every finished game's replay is written to path (the last
// wins; "" for none), and with keep also kept beside the top ten in the
// folder's "replays", as the window keeps them.
void recordReplaysTo(const std::string& path, bool keep);
