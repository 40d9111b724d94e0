// A replay file as any bytes: the reader must refuse it with a reason or take
// it whole. Each input is read twice, as it is and with its checksum made to
// match, so that the fields behind the checksum are tried too. What the reader
// takes must write back to a file it reads the same, and a short one is played
// to its end by the sim's --replay, which may disagree but must not fail.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/replay_file.h"
#include "platform/headless/sim_replay.h"
#include "platform/screen.h"

namespace {

bool sameReplay(const Replay& a, const Replay& b) {
    if (a.keys.size() != b.keys.size()) return false;
    for (size_t i = 0; i < a.keys.size(); ++i) {
        const KeyPress& x = a.keys[i].key;
        const KeyPress& y = b.keys[i].key;
        if (a.keys[i].afterMs != b.keys[i].afterMs || x.length != y.length || x.bytes[0] != y.bytes[0] ||
            x.bytes[1] != y.bytes[1])
            return false;
    }
    return a.gameVersion == b.gameVersion && a.level == b.level && a.soundOn == b.soundOn &&
           a.symbolsOn == b.symbolsOn && a.date == b.date && a.dayStartTicks == b.dayStartTicks &&
           a.startMs == b.startMs && a.randomState == b.randomState && a.result.ending == b.result.ending &&
           a.result.score == b.result.score && a.result.round == b.result.round && a.result.name == b.result.name &&
           a.hasTable == b.hasTable && (!a.hasTable || a.table == b.table);
}

void readOnce(const uint8_t* data, size_t size) {
    const ReplayReading reading = decodeReplay(data, size);
    if (reading.problem != ReplayProblem::None) {
        if (reading.why.empty()) __builtin_trap();
        return;
    }
    const std::vector<uint8_t> again = encodeReplay(reading.replay);
    const ReplayReading reread = decodeReplay(again.data(), again.size());
    if (reread.problem != ReplayProblem::None || !sameReplay(reading.replay, reread.replay)) __builtin_trap();
    if (reading.replay.keys.size() <= 200) {
        writeWholeFile("fuzz.zrp", data, size);
        const int status = verifyReplayFile("fuzz.zrp");
        if (status != 0 && status != 1) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpFuzzProcess();
    // The replays that play need the game's font in the folder.
    const std::string font = readWholeFileText(ZORBELKAN_FONT);
    writeWholeFile("zobl.fnt", reinterpret_cast<const uint8_t*>(font.data()), font.size());
    std::FILE* quiet = std::freopen("/dev/null", "w", stdout);  // the verdict lines
    (void)quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readOnce(data, size);
    if (size >= 9) {
        std::vector<uint8_t> sealed(data, data + size);
        const uint32_t crc = replayChecksum(sealed.data(), size - 4);
        for (int i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
        readOnce(sealed.data(), sealed.size());
    }
    return 0;
}
