/*
 * Turns a recorded game into bytes and back. Encoding writes the mark, the version, the fixed
 * fields, an optional table and the keys, then a checksum over all of that. Decoding settles size,
 * mark, version and checksum first, then walks the fields in the same order through a bounded
 * Reader and returns at the first problem. The two directions share no layout description, so a
 * change to the order or width of a field in one needs the same change in the other.
 */
#include "model/replay_file.h"

#include <cstring>

namespace {

constexpr uint8_t kMark[4] = {'Z', 'B', 'R', 'P'};
constexpr size_t kMaxVersionText = 31;
// An exclusive bound: the last tick accepted is 1572479.
constexpr uint32_t kTicksInDay = 1572480;  // 86400 s at 18.2 ticks a second
constexpr int kNameBytes = 8;

uint32_t crc32Of(const uint8_t* bytes, size_t size) {
    // Built on the first call and kept. Each entry is the remainder of one byte value, worked low
    // bit first, so the loop below handles a whole byte per step.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Seven bits a byte, lowest group first, with the top bit set on all but the last byte. 300
// becomes AC 02, and 0 still takes one byte.
void putVarint(std::vector<uint8_t>& out, uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// 0x01..0x7F a character; 0x00 X the character X; 0x80..0xFE an extended key
// with scan code byte - 0x80; 0xFF X the extended key with scan code X.
void putKey(std::vector<uint8_t>& out, const KeyPress& key) {
    if (key.length == 1) {
        if (key.bytes[0] >= 1 && key.bytes[0] <= 0x7F) {
            out.push_back(key.bytes[0]);
        } else {
            out.push_back(0x00);
            out.push_back(key.bytes[0]);
        }
    } else if (key.bytes[1] < 0x7F) {
        // Scan code 7F is kept out of this short form because 80 + 7F is FF, the byte that
        // announces the long form. The platform pause mark, scan code FF, therefore goes out as FF
        // FF.
        out.push_back(static_cast<uint8_t>(0x80 + key.bytes[1]));
    } else {
        out.push_back(0xFF);
        out.push_back(key.bytes[1]);
    }
}

// Reads fields in order; a read past the end marks the reader short.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    bool shortOfBytes = false;

    bool take(void* into, size_t n) {
        // Compares the bytes left instead of forming at + n, which could point past the buffer. On
        // a shortage the target is left untouched and the reader jumps to its end, so u8 and u32
        // give 0 and one test of shortOfBytes can cover a run of reads.
        if (static_cast<size_t>(end - at) < n) {
            shortOfBytes = true;
            at = end;
            return false;
        }
        std::memcpy(into, at, n);
        at += n;
        return true;
    }
    uint8_t u8() {
        uint8_t v = 0;
        take(&v, 1);
        return v;
    }
    uint32_t u32() {
        uint8_t b[4] = {};
        take(b, 4);
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }
    // At most five bytes, and the value must fit 32 bits.
    bool varint(uint32_t& value) {
        // Five groups hold 35 bits, so the sum needs more than 32 before it can be tested. A fifth
        // byte above 0F is refused.
        uint64_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t b;
            if (!take(&b, 1)) return false;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                if (v > 0xFFFFFFFFu) return false;
                value = static_cast<uint32_t>(v);
                return true;
            }
        }
        // The fifth byte still announced another one.
        return false;
    }
};

bool validDate(const std::string& d) {
    // The length is tested first, which keeps the fixed indexes below in range.
    if (d.size() != 10 || d[2] != '-' || d[5] != '-') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    const int month = (d[0] - '0') * 10 + (d[1] - '0');
    const int day = (d[3] - '0') * 10 + (d[4] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

ReplayReading refused(ReplayProblem problem, std::string why) {
    ReplayReading reading;
    reading.problem = problem;
    reading.why = std::move(why);
    return reading;
}

// Each reason is a literal: taking it as a pointer builds one string here
// rather than one at every call.
ReplayReading damaged(const char* what) {
    std::string why = "damaged (";
    why += what;
    why += ')';
    return refused(ReplayProblem::Damaged, std::move(why));
}

}  // namespace

uint32_t replayChecksum(const uint8_t* bytes, size_t size) { return crc32Of(bytes, size); }

bool isNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || c == ' ' || c == '.' || c == '/'; }

std::vector<uint8_t> encodeReplay(const Replay& r) {
    std::vector<uint8_t> out(kMark, kMark + 4);
    out.push_back(kReplayFormatVersion);
    // Cut to the longest text decodeReplay accepts; the length byte is then taken from the cut
    // text.
    std::string version = r.gameVersion.substr(0, kMaxVersionText);
    out.push_back(static_cast<uint8_t>(version.size()));
    out.insert(out.end(), version.begin(), version.end());
    out.push_back(static_cast<uint8_t>(r.level));
    // Bit 0 is sound and bit 1 symbols, so both on gives 3.
    out.push_back(static_cast<uint8_t>((r.soundOn ? 1 : 0) | (r.symbolsOn ? 2 : 0)));
    std::string date = r.date;
    date.resize(10, ' ');
    out.insert(out.end(), date.begin(), date.end());
    put32(out, r.dayStartTicks);
    put32(out, r.startMs);
    put32(out, r.randomState);
    out.push_back(static_cast<uint8_t>(r.result.ending));
    put32(out, static_cast<uint32_t>(r.result.score));
    out.push_back(static_cast<uint8_t>(r.result.round));
    // The name always fills eight bytes, cut or padded with blanks; decoding drops the trailing
    // blanks again.
    std::string name = r.result.name.substr(0, kNameBytes);
    name.resize(kNameBytes, ' ');
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(r.hasTable ? 1 : 0);
    if (r.hasTable) out.insert(out.end(), r.table.begin(), r.table.end());
    put32(out, static_cast<uint32_t>(r.keys.size()));
    for (const ReplayKey& k : r.keys) {
        putVarint(out, k.afterMs);
        putKey(out, k.key);
    }
    // The checksum is computed before put32 appends it, so it covers exactly the bytes ahead of
    // itself.
    put32(out, crc32Of(out.data(), out.size()));
    return out;
}

ReplayReading decodeReplay(const uint8_t* bytes, size_t size) {
    if (size == 0) return refused(ReplayProblem::Empty, "empty, not a replay");
    if (size > kReplayMaxBytes)
        return refused(ReplayProblem::TooLarge, "too large for a replay (" + std::to_string(size) + " bytes, at most " +
                                                    std::to_string(kReplayMaxBytes) + ")");
    // The size test comes first so that neither the comparison nor bytes[4] below reads past the
    // end.
    if (size < 5 || std::memcmp(bytes, kMark, 4) != 0) return refused(ReplayProblem::NotAReplay, "not a replay");
    if (bytes[4] != kReplayFormatVersion)
        return refused(ReplayProblem::OtherVersion, "a replay of format version " + std::to_string(bytes[4]) +
                                                        ", this game reads version " +
                                                        std::to_string(kReplayFormatVersion));
    // Four bytes of mark, one of version and four of checksum make nine; with fewer, the Reader's
    // end would lie before its start.
    if (size < 9) return damaged("it ends early");
    uint32_t stored = static_cast<uint32_t>(bytes[size - 4]) | static_cast<uint32_t>(bytes[size - 3]) << 8 |
                      static_cast<uint32_t>(bytes[size - 2]) << 16 | static_cast<uint32_t>(bytes[size - 1]) << 24;
    if (stored != crc32Of(bytes, size - 4)) return damaged("its checksum does not match: cut short or changed");

    ReplayReading reading;
    Replay& r = reading.replay;
    // Starts after the version byte and stops before the checksum, so no field can be read out of
    // the checksum's bytes.
    Reader in{bytes + 5, bytes + size - 4};
    const uint8_t versionLength = in.u8();
    if (versionLength == 0 || versionLength > kMaxVersionText) return damaged("bad game version");
    r.gameVersion.resize(versionLength);
    // The result needs no test here: after a short read the text still holds the zeros from
    // resize, which the character check refuses.
    in.take(r.gameVersion.data(), versionLength);
    for (char c : r.gameVersion)
        if (c < 0x21 || c > 0x7E) return damaged("bad game version");
    r.level = in.u8();
    if (r.level < 1 || r.level > 3) return damaged("bad level");
    const uint8_t flags = in.u8();
    // A bit other than the two known ones is an error rather than being ignored.
    if (flags & ~3u) return damaged("unknown flags");
    r.soundOn = flags & 1;
    r.symbolsOn = flags & 2;
    r.date.resize(10);
    in.take(r.date.data(), 10);
    r.dayStartTicks = in.u32();
    r.startMs = in.u32();
    r.randomState = in.u32();
    const uint8_t ending = in.u8();
    r.result.score = static_cast<int32_t>(in.u32());
    r.result.round = in.u8();
    char name[kNameBytes] = {};
    in.take(name, kNameBytes);
    const uint8_t hasTable = in.u8();
    // One test for all the fixed fields since the level, made before their values are judged, so
    // zeros from a short read are reported as an early end and not as a bad date or ending.
    if (in.shortOfBytes) return damaged("it ends early");
    if (!validDate(r.date)) return damaged("bad date");
    if (r.dayStartTicks >= kTicksInDay) return damaged("bad clock");
    if (ending < 1 || ending > 3) return damaged("bad ending");
    r.result.ending = static_cast<GameEnding>(ending);
    if (r.result.round < 1 || r.result.round > 11) return damaged("bad round");
    for (char c : name)
        if (!isNameCharacter(c)) return damaged("bad name");
    r.result.name.assign(name, kNameBytes);
    // For "ANNA" and four blanks the last other character is at 3, so erasing starts at 4. For an
    // all-blank name the search gives npos, which wraps to 0 when 1 is added, and the name becomes
    // empty.
    r.result.name.erase(r.result.name.find_last_not_of(' ') + 1);
    if (hasTable > 1) return damaged("bad table mark");
    r.hasTable = hasTable == 1;
    if (r.hasTable) in.take(r.table.data(), r.table.size());
    const uint32_t count = in.u32();
    if (in.shortOfBytes) return damaged("it ends early");
    // Each key takes two bytes at least: a count beyond that is a lie.
    if (count > static_cast<size_t>(in.end - in.at) / 2) return damaged("more keys than bytes");
    // The check above also bounds this reservation: a file of at most 1048576 bytes cannot ask for
    // 524288 keys or more.
    r.keys.reserve(count);
    // Kept in 64 bits so that passing the 32-bit clock shows instead of wrapping: 4294967000 plus
    // 300 is 4294967300, above the limit of 4294967295.
    uint64_t moment = r.startMs;
    for (uint32_t n = 0; n < count; ++n) {
        ReplayKey k;
        if (!in.varint(k.afterMs)) return damaged("bad key time");
        moment += k.afterMs;
        if (moment > 0xFFFFFFFFu) return damaged("keys beyond the clock's reach");
        // The first byte alone selects the form, mirroring putKey: BC is the extended key with
        // scan code 3C, while 00 and FF take one more byte.
        const uint8_t code = in.u8();
        if (code >= 0x01 && code <= 0x7F) {
            k.key = KeyPress::character(code);
        } else if (code == 0x00) {
            k.key = KeyPress::character(in.u8());
        } else if (code == 0xFF) {
            k.key = KeyPress::extended(in.u8());
        } else {
            k.key = KeyPress::extended(static_cast<uint8_t>(code - 0x80));
        }
        // A missing byte reads as 0 and would pass for a character, so the shortage is tested
        // before the key is stored.
        if (in.shortOfBytes) return damaged("it ends early");
        r.keys.push_back(k);
    }
    // The keys must end exactly where the checksum begins; a count that is too small leaves bytes
    // over and is refused here.
    if (in.at != in.end) return damaged("bytes after the keys");
    return reading;
}
