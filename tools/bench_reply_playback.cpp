// A stand-in for zorbelkan-sim that plays no game: it answers each command
// line with the next line of a file of recorded replies, reading and writing
// as the sim does (input in 64 KB reads, replies gathered and written 64 KB at
// a time and whenever it is about to wait for more input). Replaying a game's
// commands through it times the pipes and the driver alone, the part of a
// replay that is not the sim's own work.
//   bench_reply_playback REPLIES_FILE
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kChunkBytes = 1 << 16;

std::string output;

void flushOutput() {
    size_t written = 0;
    while (written < output.size()) {
        const ssize_t put = ::write(1, output.data() + written, output.size() - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        written += static_cast<size_t>(put);
    }
    output.clear();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_reply_playback REPLIES_FILE\n");
        return 2;
    }
    std::vector<std::string> replies;
    std::ifstream file(argv[1]);
    for (std::string line; std::getline(file, line);) replies.push_back(line);
    size_t next = 0;
    std::vector<char> input(kChunkBytes);
    for (;;) {
        flushOutput();
        const ssize_t got = ::read(0, input.data(), input.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const char* at = input.data();
        const char* const end = at + got;
        while (const void* newline = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
            at = static_cast<const char*>(newline) + 1;
            if (next < replies.size())
                output += replies[next++];
            else
                output += "<no recorded reply>";
            output += '\n';
            if (output.size() >= kChunkBytes) flushOutput();
        }
    }
    flushOutput();
    return 0;
}
