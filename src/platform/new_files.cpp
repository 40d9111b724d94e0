#include "platform/new_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace {

// The name's folder and last part: "a/b/c" -> "a/b/", "c"; "c" -> "", "c".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
std::string leafOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file ".NAME.XXXXXX" beside path, under a name nobody could have
// guessed and made first; fd is open for writing. Gives 0 or errno.
int makeTemporary(const std::string& path, std::string& temporary, int& fd) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(6, 'x');
        for (char& c : suffix) c = kLetters[pick() % (sizeof kLetters - 1)];
        temporary = folderOf(path) + "." + leafOf(path) + "." + suffix;
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// All of bytes into fd, flushed to the disk, and fd closed. Gives 0 or errno.
int writeFlushClose(int fd, std::string_view bytes) {
    int error = 0;
    size_t put = 0;
    while (put < bytes.size() && error == 0) {
        const ssize_t w = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) error = errno;
        else if (w == 0) error = ENOSPC;
        else put += static_cast<size_t>(w);
    }
    // A file system that cannot sync keeps the bytes all the same.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

// The temporary file, written and flushed: the first half of both services.
int writeTemporary(const std::string& path, std::string_view bytes, std::string& temporary) {
    int fd = -1;
    if (int error = makeTemporary(path, temporary, fd)) return error;
    if (int error = writeFlushClose(fd, bytes)) {
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
}

bool linksUnsupported(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP; }

}  // namespace

int replaceFileWith(const std::string& path, std::string_view bytes) {
    std::string temporary;
    if (int error = writeTemporary(path, bytes, temporary)) return error;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
}

int createNewFileWith(const std::string& path, std::string_view bytes) {
    std::string temporary;
    if (int error = writeTemporary(path, bytes, temporary)) return error;
    // A second name for the finished file fails on any name already taken.
    if (::link(temporary.c_str(), path.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    const int error = errno;
    ::unlink(temporary.c_str());
    if (!linksUnsupported(error)) return error;
    // A file system without hard links: the name itself made exclusively.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    if (int failed = writeFlushClose(fd, bytes)) {
        ::unlink(path.c_str());
        return failed;
    }
    return 0;
}
