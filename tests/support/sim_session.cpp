#include "support/sim_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorbelkan-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path = name.data();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Folders a test made read-only must be writable again to be removed.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

void copyBuiltFont(const std::string& folder) {
    std::filesystem::copy_file(std::string(ZORBELKAN_BINARY_DIR) + "/zobl.fnt", folder + "/zobl.fnt",
                               std::filesystem::copy_options::overwrite_existing);
}

std::vector<uint8_t> highScoreRecord(const std::string& name, int32_t score) {
    std::vector<uint8_t> r(28, ' ');
    std::copy(name.begin(), name.end(), r.begin());
    for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(score) >> (8 * i));
    r[12] = 1, r[13] = 0;
    const std::string date = "12-20-2026";
    std::copy(date.begin(), date.end(), r.begin() + 14);
    r[24] = 1, r[25] = 0, r[26] = 0, r[27] = 0;
    return r;
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// A reply the sim owes for longer than this is taken as a hang: the test
// fails with the command named instead of waiting for ever.
constexpr int kReplyDeadlineMs = 180000;
constexpr int kExitDeadlineMs = 60000;

}  // namespace

SimSession::SimSession(const std::string& folder, const std::vector<std::string>& options, const std::string& program)
    : folder_(folder) {
    // Close-on-exec, so that a sim started at the same moment by another
    // thread does not keep this one's pipes open (its input would never end).
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Everything the child needs is made here: between fork and exec it may
    // not allocate, as another thread of the test may hold the allocator's
    // lock at the moment of the fork, and the child would wait for it for ever.
    std::string sim = program;
    std::vector<std::string> copies = options;
    std::vector<char*> argv;
    argv.push_back(sim.data());
    for (std::string& option : copies) argv.push_back(option.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // Out of the way of 0 and 1 first, then into place.
        const int input = fcntl(in[0], F_DUPFD_CLOEXEC, 3);
        const int output = fcntl(out[1], F_DUPFD_CLOEXEC, 3);
        if (input < 0 || output < 0) _exit(126);
        dup2(input, 0);
        dup2(output, 1);
        if (chdir(folder.c_str()) != 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toSim_ = in[1];
    fromSim_ = out[0];
    // Room for many replies at once, so that a batch goes through in few trips
    // (the system may give less; the pipe works either way).
    fcntl(fromSim_, F_SETPIPE_SZ, 1 << 20);
    signal(SIGPIPE, SIG_IGN);
}

SimSession::~SimSession() { finish(); }

std::string SimSession::send(const std::string& command) {
    std::string line = command + "\n";
    std::string reply = "<eof>";
    if (toSim_ >= 0 && write(toSim_, line.data(), line.size()) == static_cast<ssize_t>(line.size())) reply = readReply(command);
    if (transcript_) {
        transcript_->commands.push_back(command);
        transcript_->replies.push_back(reply);
    }
    return reply;
}

std::vector<std::string> SimSession::sendAll(const std::vector<std::string>& commands) {
    std::string lines;
    for (const std::string& command : commands) {
        lines += command;
        lines += '\n';
    }
    std::vector<std::string> replies;
    replies.reserve(commands.size());
    size_t written = 0;
    std::string reply;
    while (replies.size() < commands.size()) {
        if (takeReply(reply)) {
            replies.push_back(std::move(reply));
            reply.clear();
            continue;
        }
        // Both ways at once: a sim answering a long batch may fill its pipe
        // before it has read all of the batch.
        pollfd fds[2] = {{fromSim_, POLLIN, 0}, {written < lines.size() ? toSim_ : -1, POLLOUT, 0}};
        if (fromSim_ < 0) break;
        const int ready = poll(fds, 2, kReplyDeadlineMs);
        if (ready == 0) {
            giveUp(commands[replies.size()]);
            break;
        }
        if (ready < 0) break;
        if (fds[1].revents & POLLOUT) {
            ssize_t put = write(toSim_, lines.data() + written, lines.size() - written);
            written = put > 0 ? written + static_cast<size_t>(put) : lines.size();
        } else if (fds[1].revents & (POLLERR | POLLHUP)) {
            written = lines.size();  // the sim has gone: what it answered is still to be read
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !readSome()) break;
    }
    replies.resize(commands.size(), "<eof>");
    if (transcript_) {
        transcript_->commands.insert(transcript_->commands.end(), commands.begin(), commands.end());
        transcript_->replies.insert(transcript_->replies.end(), replies.begin(), replies.end());
    }
    return replies;
}

bool SimSession::takeReply(std::string& reply) {
    if (pendingAt_ == pendingEnd_) return false;
    const char* begin = pending_.data() + pendingAt_;
    const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', pendingEnd_ - pendingAt_));
    if (!newline) return false;
    reply.assign(begin, newline);
    pendingAt_ += static_cast<size_t>(newline - begin) + 1;
    return true;
}

bool SimSession::readSome() {
    // What was taken goes before the next read, so the buffer never holds much
    // more than one read's worth; the read goes straight into it.
    constexpr size_t kReadBytes = 1 << 18;
    if (pendingAt_ > 0) {
        std::memmove(pending_.data(), pending_.data() + pendingAt_, pendingEnd_ - pendingAt_);
        pendingEnd_ -= pendingAt_;
        pendingAt_ = 0;
    }
    if (fromSim_ < 0) return false;
    if (pending_.size() < pendingEnd_ + kReadBytes) pending_.resize(pendingEnd_ + kReadBytes);
    ssize_t got = read(fromSim_, pending_.data() + pendingEnd_, kReadBytes);
    if (got <= 0) return false;
    pendingEnd_ += static_cast<size_t>(got);
    return true;
}

std::string SimSession::readReply(const std::string& command) {
    std::string reply;
    while (!takeReply(reply)) {
        pollfd from{fromSim_, POLLIN, 0};
        if (fromSim_ >= 0 && poll(&from, 1, kReplyDeadlineMs) == 0) {
            giveUp(command);
            return "<timeout>";
        }
        if (!readSome()) return "<eof>";
    }
    return reply;
}

void SimSession::giveUp(const std::string& command) {
    std::fprintf(stderr, "zorbelkan-sim gave no reply within %d s to \"%s\": stopped\n", kReplyDeadlineMs / 1000,
                 command.c_str());
    if (pid_ > 0) kill(pid_, SIGKILL);
    if (fromSim_ >= 0) close(fromSim_);
    fromSim_ = -1;
}

int SimSession::finish() {
    if (pid_ < 0) return -1;
    if (toSim_ >= 0) close(toSim_);
    toSim_ = -1;
    int status = 0;
    // A sim that does not end once its input has is stopped, after a while.
    int waited = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (waited >= kExitDeadlineMs) {
            std::fprintf(stderr, "zorbelkan-sim did not end within %d s of its input: stopped\n", kExitDeadlineMs / 1000);
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        usleep(1000);
        ++waited;
    }
    if (fromSim_ >= 0) close(fromSim_);
    fromSim_ = -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> SimSession::screen() {
    std::string name = folder_ + "/.screen-" + std::to_string(shots_++) + ".pgm";
    if (send("shot " + name) != "ok") return {};
    std::vector<uint8_t> bytes = readFileBytes(name);
    std::remove(name.c_str());
    const size_t pixels = 640 * 350;
    if (bytes.size() < pixels) return {};
    return std::vector<uint8_t>(bytes.end() - static_cast<long>(pixels), bytes.end());
}

int64_t jsonNumber(const std::string& json, const std::string& field) {
    std::string key = "\"" + field + "\":";
    size_t at = json.find(key);
    if (at == std::string::npos) return INT64_MIN;
    return std::strtoll(json.c_str() + at + key.size(), nullptr, 10);
}

std::vector<int64_t> jsonNumbers(const std::string& json, const std::string& field) {
    std::vector<int64_t> numbers;
    std::string key = "\"" + field + "\":";
    size_t at = json.find(key);
    if (at == std::string::npos) return numbers;
    at += key.size();
    int depth = 0;
    for (size_t i = at; i < json.size(); ++i) {
        char c = json[i];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (--depth == 0) break;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            char* end = nullptr;
            numbers.push_back(std::strtoll(json.c_str() + i, &end, 10));
            i = static_cast<size_t>(end - json.c_str()) - 1;
        }
    }
    return numbers;
}
