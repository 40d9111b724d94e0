/*
 * Reads, writes, lists and removes the player's files, looking at what a name stands for before
 * acting on it. The checks use lstat, which describes a link itself and not its target, so a
 * link's owner can be judged before the link is followed or replaced. Reading and writing report a
 * problem kind with a reason, making a folder gives a bool and a reason, and listing and removing
 * fail silently.
 */
#include "platform/own_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/new_files.h"

namespace {

OwnFileResult problem(OwnFileProblem what, const std::string& why) { return {what, why}; }

std::string systemReason(int error) { return std::strerror(error); }

// A link is taken only when it belongs to the player (or to root).
bool trustedLink(const struct stat& link) { return link.st_uid == ::getuid() || link.st_uid == 0; }

}  // namespace

OwnFileResult writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // A name taken by a link we do not trust is left alone.
    struct stat there {};
    // A failed lstat, as for a name not yet taken, is no error here: the write goes ahead and
    // reports its own failure.
    if (::lstat(path.c_str(), &there) == 0) {
        if (S_ISLNK(there.st_mode) && !trustedLink(there))
            return problem(OwnFileProblem::ForeignLink, "a link that belongs to another user");
        // The rename in replaceFileWith would put the new file in place of a pipe or socket, so
        // such names are refused first.
        if (!S_ISLNK(there.st_mode) && !S_ISREG(there.st_mode))
            return problem(OwnFileProblem::NotRegular, "not a regular file");
    }
    // A trusted link is replaced by the file itself at the link's own name:
    // the new file is made and renamed over it, never written through it.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (int error = replaceFileWith(path, text)) return problem(OwnFileProblem::WriteFailed, systemReason(error));
    return {};
}

OwnFileResult readOwnFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    struct stat named {};
    // Only ENOENT means there is no such file; other failures, such as a folder that may not be
    // searched, count as Unreadable.
    if (::lstat(path.c_str(), &named) != 0)
        return problem(errno == ENOENT ? OwnFileProblem::NotFound : OwnFileProblem::Unreadable, systemReason(errno));
    if (S_ISLNK(named.st_mode) && !trustedLink(named))
        return problem(OwnFileProblem::ForeignLink, "a link that belongs to another user");
    // Not waiting on a pipe or a device: only a regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (S_ISLNK(named.st_mode) ? 0 : O_NOFOLLOW));
    if (fd < 0) return problem(errno == ENOENT ? OwnFileProblem::NotFound : OwnFileProblem::Unreadable, systemReason(errno));
    // The open descriptor is examined, not the name again, because the name may have come to mean
    // something else since lstat. This also covers the target of a followed link.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return problem(OwnFileProblem::NotRegular, "not a regular file");
    }
    if (static_cast<uint64_t>(opened.st_size) > maxBytes) {
        ::close(fd);
        return problem(OwnFileProblem::TooLarge, "too large (" + std::to_string(opened.st_size) + " bytes, at most " +
                                                     std::to_string(maxBytes) + ")");
    }
    // Read one byte beyond the limit, should the file grow meanwhile.
    bytes.resize(maxBytes + 1);
    // A read may return fewer bytes than asked for, so got adds them up until the end of the file
    // or a full buffer. With maxBytes 100 the buffer holds 101: a total of 100 is accepted, while
    // 101 proves the file is over the limit.
    size_t got = 0;
    for (;;) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close may change errno.
            int error = errno;
            ::close(fd);
            bytes.clear();
            return problem(OwnFileProblem::Unreadable, systemReason(error));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got == bytes.size()) break;
    }
    ::close(fd);
    // Cuts off the unused tail, so the caller sees just the bytes read.
    bytes.resize(got);
    if (got > maxBytes) {
        bytes.clear();
        return problem(OwnFileProblem::TooLarge, "too large (more than " + std::to_string(maxBytes) + " bytes)");
    }
    return {};
}

bool makeOwnFolder(const std::string& path, std::string& why) {
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0) {
        if (S_ISLNK(there.st_mode) && !trustedLink(there)) {
            why = "a link that belongs to another user";
            return false;
        }
        // stat follows the link, so an accepted link to a folder will do, while a dangling one
        // fails here.
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
            why = "not a folder";
            return false;
        }
        return true;
    }
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        why = systemReason(errno);
        return false;
    }
    return true;
}

// A folder that cannot be opened gives an empty list, just as an empty one does. Names come
// without their path, in the order the system gives them, and include subfolders and hidden files.
std::vector<std::string> namesInFolder(const std::string& path) {
    std::vector<std::string> names;
    DIR* folder = ::opendir(path.c_str());
    if (!folder) return names;
    while (const struct dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    return names;
}

void removeOwnFile(const std::string& path) {
    struct stat there {};
    // For a link, unlink removes the link and leaves its target; a real folder is left alone.
    if (::lstat(path.c_str(), &there) == 0 && !S_ISDIR(there.st_mode)) ::unlink(path.c_str());
}
