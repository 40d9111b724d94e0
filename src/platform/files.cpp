#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files_backend.h"

namespace {

// No open here may wait on the file (a pipe, a device) or take it as the
// process's terminal.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// A file that opened but is not a regular one is closed again.
bool keepIfRegular(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return true;
    ::close(fd);
    return false;
}

bool writeRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// How many links one name may lead through, as the system's own bound.
constexpr int kMostLinkHops = 8;

std::string ownerName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return "uid " + std::to_string(uid);
}

// path is a symbolic link: it becomes the link's target (taken from the
// link's own folder when relative), when the link belongs to the player
// running the game or to root. A link anyone else made, where a folder is
// shared, is refused as a path that is no file (75), said on the terminal
// with the link's owner. The target is read from the very link whose owner
// was checked, so a link swapped in meanwhile is never followed.
int16_t followTrustedLink(std::string& path) {
    const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errorNumberFor(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return errorNumberFor(error);
    }
    // Too many links on the way to it, rather than a link itself.
    if (!S_ISLNK(info.st_mode)) {
        ::close(fd);
        return errnum::kPathNotFound;
    }
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        ::close(fd);
        std::error_code ignored;
        const std::string where = std::filesystem::absolute(path, ignored).string();
        std::fprintf(stderr, "zorbelkan: %s is a link made by %s (uid %u), not by this player: not followed\n",
                     where.c_str(), ownerName(info.st_uid).c_str(), static_cast<unsigned>(info.st_uid));
        return errnum::kPathAccess;
    }
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlinkat(fd, "", target.data(), target.size());
    const int error = errno;
    ::close(fd);
    if (length < 0) return errorNumberFor(error);
    if (static_cast<size_t>(length) >= target.size()) return errnum::kPathNotFound;
    std::string next(target.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (!next.empty() && next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = next;
    return 0;
}

// A call of the C library made again while a signal breaks it off.
template <typename Call>
auto uninterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

void sleepMilliseconds(long ms) {
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace

int16_t closeRecordDescriptor(int fd) { return ::close(fd) != 0 && errno != EINTR ? errorNumberFor(errno) : 0; }

int16_t openRecordFile(RecordFile& file, const std::string& name, int recordLength, FileAccess access) {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    file.name = name;
    file.recordLength = recordLength;
    file.readOnly = false;
    if (int16_t fault = injectedFault(FileStep::Open, name)) return fault;

    // An existing file is opened without O_CREAT, so that one another player
    // made in a shared folder opens as it is; a missing one is made
    // exclusively, with 0666 less the umask. No open follows a link by
    // itself: a link is followed only when this player or root made it, to a
    // file that is there (a dangling link is never a way to make a file).
    std::string path = name;
    int hops = 0;
    int raced = 0;
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | kOpenFlags);
        if (fd < 0 && errno == ENOENT && hops == 0) {
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666);
            // Made by someone else meanwhile (a file or a link): taken as it is.
            if (fd < 0 && errno == EEXIST) {
                if (++raced > kMostLinkHops) return errnum::kPathAccess;
                continue;
            }
        }
        if (fd < 0 && errno == ELOOP) {
            if (++hops > kMostLinkHops) return errnum::kPathNotFound;
            if (int16_t error = followTrustedLink(path)) return error;
            continue;
        }
        if (fd < 0) {
            const int error = errno;
            if (access == FileAccess::ReadIfNotWritable && writeRefused(error)) {
                fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | kOpenFlags);
                if (fd >= 0) {
                    if (!keepIfRegular(fd)) return errnum::kPathAccess;
                    file.fd = fd;
                    file.readOnly = true;
                    return 0;
                }
            }
            // A missing entry: with O_CREAT a missing folder on the way, and
            // behind a link a file that is not there (never made through it).
            return error == ENOENT ? errnum::kPathNotFound : errorNumberFor(error);
        }
        if (!keepIfRegular(fd)) return errnum::kPathAccess;
        file.fd = fd;
        return 0;
    }
}

int16_t lockRecordFile(RecordFile& file, bool exclusive) {
    if (int16_t fault = injectedFault(FileStep::Lock, file.name)) return fault;
    return waitForLock(
        [&file, exclusive] {
            while (::flock(file.fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
                if (errno == EINTR) continue;
                return errno == EWOULDBLOCK ? LockTry::HeldElsewhere : LockTry::NoLocks;
            }
            return LockTry::Taken;
        },
        sleepMilliseconds);
}

int16_t readRecord(RecordFile& file, int64_t n, uint8_t* buffer) {
    if (int16_t fault = injectedFault(FileStep::Read, file.name)) return fault;
    if (n < 1) return errnum::kBadArgument;
    std::memset(buffer, 0, static_cast<size_t>(file.recordLength));
    const size_t length = static_cast<size_t>(file.recordLength);
    const off_t at = static_cast<off_t>((n - 1) * file.recordLength);
    size_t got = 0;
    // The part beyond the end of the file stays zero.
    return moveInPieces(length, got, [&](size_t done, size_t& moved) -> int16_t {
        const ssize_t r = uninterrupted([&] { return ::pread(file.fd, buffer + done, length - done, at + static_cast<off_t>(done)); });
        if (r < 0) return errorNumberFor(errno);
        moved = static_cast<size_t>(r);
        return 0;
    });
}

int16_t writeRecords(RecordFile& file, int64_t first, const uint8_t* records, int count) {
    if (int16_t fault = injectedFault(FileStep::Write, file.name)) return fault;
    if (first < 1 || count < 0) return errnum::kBadArgument;
    if (file.readOnly) return errnum::kPermissionDenied;
    const size_t length = static_cast<size_t>(count) * static_cast<size_t>(file.recordLength);
    const off_t at = static_cast<off_t>((first - 1) * file.recordLength);
    size_t put = 0;
    const int16_t error = moveInPieces(length, put, [&](size_t done, size_t& moved) -> int16_t {
        const ssize_t w = uninterrupted([&] { return ::pwrite(file.fd, records + done, length - done, at + static_cast<off_t>(done)); });
        if (w < 0) return errorNumberFor(errno);
        moved = static_cast<size_t>(w);
        return 0;
    });
    if (error) return error;
    return put < length ? errnum::kDiskFull : 0;
}

int16_t syncRecordFile(RecordFile& file) {
    if (int16_t fault = injectedFault(FileStep::Sync, file.name)) return fault;
    while (::fdatasync(file.fd) != 0) {
        if (errno == EINTR) continue;
        // A file system that cannot sync keeps the bytes written all the same.
        if (errno == EINVAL) return 0;
        return errorNumberFor(errno);
    }
    return 0;
}

std::vector<uint8_t> readFileStart(const std::string& name, size_t headerBytes,
                                   size_t (*moreBytes)(const std::vector<uint8_t>& header)) {
    std::vector<uint8_t> bytes;
    auto readUpTo = [&bytes](int fd, size_t count) {
        return readOnto(bytes, count, [fd](uint8_t* into, size_t most, size_t& moved) -> int16_t {
            const ssize_t r = uninterrupted([&] { return ::read(fd, into, most); });
            if (r < 0) return errorNumberFor(errno);
            moved = static_cast<size_t>(r);
            return 0;
        });
    };
    repeatUntilDone(name, [&]() -> int16_t {
        bytes.clear();
        if (int16_t fault = injectedFault(FileStep::LoadImage, name)) return fault;
        int fd = ::open(name.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0) return errorNumberFor(errno);
        if (!keepIfRegular(fd)) return errnum::kBadFileMode;
        int16_t error = readUpTo(fd, headerBytes);
        if (error == 0) error = readUpTo(fd, moreBytes(bytes));
        ::close(fd);
        return error;
    });
    return bytes;
}
