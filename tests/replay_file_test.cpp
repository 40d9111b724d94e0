// The replay file's keys: the pause the platform asked for is a code of its
// own (FF FF), written and read back apart from a typed F2 and from the
// other two-byte codes, and no key of the window or the page is that code.
#include <gtest/gtest.h>

#include <vector>

#include "model/replay_file.h"
#include "platform/web/web_key_table.h"
#include "platform/window/key_table.h"

namespace {

Replay replayWithKeys(const std::vector<ReplayKey>& keys) {
    Replay r;
    r.gameVersion = "2.0.0";
    r.date = "12-24-2026";
    r.result.round = 1;
    r.keys = keys;
    return r;
}

TEST(ReplayFile, ThePlatformsPauseIsAKeyCodeOfItsOwn) {
    const std::vector<ReplayKey> keys = {
        {5, KeyPress::extended(keys::kF2)},     // BC
        {300, kPlatformPauseMark},              // FF FF
        {0, KeyPress::extended(0x7F)},          // FF 7F: past the one-byte extended codes
        {1, KeyPress::character(0xFF)},         // 00 FF
        {2, KeyPress::character('x')},          // 78
    };
    const std::vector<uint8_t> keyBytes = {5, 0xBC, 0xAC, 0x02, 0xFF, 0xFF, 0, 0xFF, 0x7F, 1, 0x00, 0xFF, 2, 'x'};
    const std::vector<uint8_t> file = encodeReplay(replayWithKeys(keys));
    ASSERT_GT(file.size(), keyBytes.size() + 4);
    EXPECT_EQ(std::vector<uint8_t>(file.end() - 4 - static_cast<long>(keyBytes.size()), file.end() - 4), keyBytes);

    const ReplayReading reading = decodeReplay(file.data(), file.size());
    ASSERT_EQ(reading.problem, ReplayProblem::None) << reading.why;
    ASSERT_EQ(reading.replay.keys.size(), keys.size());
    for (size_t n = 0; n < keys.size(); ++n) {
        SCOPED_TRACE(n);
        const KeyPress& read = reading.replay.keys[n].key;
        EXPECT_EQ(reading.replay.keys[n].afterMs, keys[n].afterMs);
        EXPECT_EQ(read.length, keys[n].key.length);
        EXPECT_EQ(read.bytes[0], keys[n].key.bytes[0]);
        EXPECT_EQ(read.bytes[1], keys[n].key.bytes[1]);
        EXPECT_EQ(isPlatformPauseMark(read), n == 1);
    }

    // The mark cut off after its first byte is a file that ends early.
    std::vector<uint8_t> cut = encodeReplay(replayWithKeys({{300, kPlatformPauseMark}}));
    cut.erase(cut.end() - 5);
    const uint32_t crc = replayChecksum(cut.data(), cut.size() - 4);
    for (int i = 0; i < 4; ++i) cut[cut.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    const ReplayReading shortened = decodeReplay(cut.data(), cut.size());
    EXPECT_EQ(shortened.problem, ReplayProblem::Damaged);
    EXPECT_EQ(shortened.why, "damaged (it ends early)");
}

// No key the window or the page gives can be taken for the platform's pause.
TEST(ReplayFile, NoKeyOfTheWindowOrThePageIsThePlatformsPause) {
    int f2s = 0;
    for (const KeyMapping& mapping : kKeyTable) {
        EXPECT_FALSE(isPlatformPauseMark(mapping.key)) << "SDL scancode " << mapping.scancode;
        f2s += mapping.key.isScan(keys::kF2) ? 1 : 0;
    }
    for (const NamedWebKey& named : kWebKeyTable) {
        EXPECT_FALSE(isPlatformPauseMark(named.key)) << named.name;
        f2s += named.key.isScan(keys::kF2) ? 1 : 0;
    }
    EXPECT_EQ(f2s, 2) << "F2 is a key of both, and stays one";
}

}  // namespace
