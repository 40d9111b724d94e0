/*
 * Replaces a file through a sibling renamed over it; a failure after the open removes the sibling
 * and leaves path as it was.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool replaceWholeFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new-" + std::to_string(getpid());
    // Made new: never a file or link someone left under that name.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    size_t put = 0;
    while (ok && put < text.size()) {
        ssize_t w = ::write(fd, text.data() + put, text.size() - put);
        if (w < 0 && errno == EINTR) continue;
        // Of 10 bytes a write may take 6; the next turn sends the other 4.
        ok = w > 0;
        if (ok) put += static_cast<size_t>(w);
    }
    ok = ::fsync(fd) == 0 && ok;
    // Called ahead of testing ok, so a failed write still closes the descriptor.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}
