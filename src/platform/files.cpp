#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/program.h"

namespace {

RuntimeErrorHandler errorHandler = nullptr;
FileFaultHook faultHook = nullptr;

int16_t injectedFault(FileStep step, const std::string& name) { return faultHook ? faultHook(step, name) : 0; }

// Runs one step until it succeeds: a step returns 0 or its error number, and
// every failure goes through the handler before the step is tried again.
template <typename Step>
void runStep(FileStep kind, const std::string& name, Step step) {
    for (;;) {
        int16_t error = injectedFault(kind, name);
        if (error == 0) error = step();
        if (error == 0) return;
        noteFailingFile(name);
        raiseRuntimeError(error);
    }
}

int16_t writeAll(int fd, const uint8_t* bytes, size_t count, off_t at) {
    size_t put = 0;
    while (put < count) {
        ssize_t w = ::pwrite(fd, bytes + put, count - put, at + static_cast<off_t>(put));
        if (w < 0) {
            if (errno == EINTR) continue;
            return errorNumberFor(errno);
        }
        if (w == 0) return errnum::kDiskFull;
        put += static_cast<size_t>(w);
    }
    return 0;
}

// The folder a file name lies in, for syncing the rename.
std::string folderOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Closes a descriptor when a step is left early: the handler may end the program.
struct DescriptorGuard {
    int& fd;
    ~DescriptorGuard() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// The new file is written whole beside the old one: the old bytes, then the
// staged records over them. It is synced, then renamed over the old name, and
// the folder is synced so that the rename itself lasts. Each step runs again
// from its start after a reported failure.
void putReplacementInPlace(RecordFile& file) {
    const std::string& name = file.name;
    const std::string temp = replacementFileName(name);
    int tempFd = -1;
    DescriptorGuard guard{tempFd};
    mode_t mode = 0644;
    struct stat info {};
    if (file.fd >= 0 && ::fstat(file.fd, &info) == 0) mode = info.st_mode & 07777;

    runStep(FileStep::Open, name, [&]() -> int16_t {
        if (tempFd >= 0) ::close(tempFd);
        tempFd = -1;
        // A file left by a save that was cut short goes first, so that the new
        // one is ours, made afresh with the old file's mode.
        if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return errorNumberFor(errno);
        tempFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (tempFd < 0) return errno == ENOENT ? errnum::kPathNotFound : errorNumberFor(errno);
        if (::fchmod(tempFd, mode) != 0) return errorNumberFor(errno);
        return 0;
    });
    runStep(FileStep::Write, name, [&]() -> int16_t {
        off_t length = 0;
        uint8_t chunk[4096];
        for (;;) {
            ssize_t r = ::pread(file.fd, chunk, sizeof chunk, length);
            if (r < 0) {
                if (errno == EINTR) continue;
                return errorNumberFor(errno);
            }
            if (r == 0) break;
            if (int16_t error = writeAll(tempFd, chunk, static_cast<size_t>(r), length)) return error;
            length += r;
        }
        for (const StagedRecord& record : file.staged) {
            off_t at = static_cast<off_t>((record.number - 1) * file.recordLength);
            if (int16_t error = writeAll(tempFd, record.bytes.data(), record.bytes.size(), at)) return error;
            length = std::max(length, at + static_cast<off_t>(record.bytes.size()));
        }
        // A step run again after the old file shrank must not keep a longer end.
        if (::ftruncate(tempFd, length) != 0) return errorNumberFor(errno);
        return 0;
    });
    runStep(FileStep::Sync, name, [&]() -> int16_t {
        if (::fsync(tempFd) != 0 && errno != EINTR) return errorNumberFor(errno);
        return 0;
    });
    runStep(FileStep::Close, name, [&]() -> int16_t {
        int fd = tempFd;
        tempFd = -1;
        if (::close(fd) != 0 && errno != EINTR) return errorNumberFor(errno);
        return 0;
    });
    runStep(FileStep::Replace, name, [&]() -> int16_t {
        if (::rename(temp.c_str(), name.c_str()) != 0) return errorNumberFor(errno);
        return 0;
    });
    runStep(FileStep::Sync, name, [&]() -> int16_t {
        int folder = ::open(folderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) return errorNumberFor(errno);
        int result = ::fsync(folder);
        int error = errno;
        ::close(folder);
        // Some file systems cannot sync a folder; the rename is done all the same.
        if (result != 0 && error != EINVAL && error != EINTR) return errorNumberFor(error);
        return 0;
    });
    file.staged.clear();
    file.replacing = false;
}

}  // namespace

int16_t errorNumberFor(int osError) {
    switch (osError) {
        case ENOENT: return errnum::kFileNotFound;
        case EACCES: case EPERM: case EROFS: case ETXTBSY: return errnum::kPermissionDenied;
        case ENOSPC: case EDQUOT: case EFBIG: return errnum::kDiskFull;
        case EIO: return errnum::kDeviceIo;
        case EISDIR: return errnum::kPathAccess;
        case ENOTDIR: case ELOOP: case ENAMETOOLONG: return errnum::kPathNotFound;
        case EMFILE: case ENFILE: return errnum::kTooManyFiles;
        case ENOMEM: return errnum::kOutOfMemory;
        case ENXIO: case ENODEV: return errnum::kDeviceUnavailable;
        case ENOMEDIUM: case EBUSY: case EAGAIN: return errnum::kDiskNotReady;
        case EMEDIUMTYPE: return errnum::kDiskMedia;
        default: return errnum::kPathAccess;
    }
}

void installErrorHandler(RuntimeErrorHandler handler) { errorHandler = handler; }

void raiseRuntimeError(int16_t errorNumber) {
    if (!errorHandler) endProgram();
    errorHandler(errorNumber);
}

void setFileFaultHook(FileFaultHook hook) { faultHook = hook; }

std::string replacementFileName(const std::string& name) { return name + ".new"; }

RecordFile openRecordFileForReplace(const std::string& name, int recordLength) {
    RecordFile file = openRecordFile(name, recordLength);
    file.replacing = true;
    return file;
}

RecordFile openRecordFile(const std::string& name, int recordLength) {
    RecordFile file;
    file.name = name;
    file.recordLength = recordLength;
    runStep(FileStep::Open, name, [&]() -> int16_t {
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            // With O_CREAT a missing entry means a missing folder on the way.
            return errno == ENOENT ? errnum::kPathNotFound : errorNumberFor(errno);
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
            ::close(fd);
            return errnum::kPathAccess;
        }
        file.fd = fd;
        return 0;
    });
    file.nextRecord = 1;
    return file;
}

void readRecord(RecordFile& file, int64_t n, uint8_t* buffer) {
    runStep(FileStep::Read, file.name, [&]() -> int16_t {
        if (n < 1) return errnum::kBadArgument;
        std::memset(buffer, 0, static_cast<size_t>(file.recordLength));
        off_t at = static_cast<off_t>((n - 1) * file.recordLength);
        size_t got = 0;
        while (got < static_cast<size_t>(file.recordLength)) {
            ssize_t r = ::pread(file.fd, buffer + got, file.recordLength - got, at + static_cast<off_t>(got));
            if (r < 0) {
                if (errno == EINTR) continue;
                return errorNumberFor(errno);
            }
            if (r == 0) break;  // the rest lies beyond the end and stays zero
            got += static_cast<size_t>(r);
        }
        return 0;
    });
    file.nextRecord = n + 1;
}

void writeNextRecord(RecordFile& file, const uint8_t* buffer) {
    if (file.replacing) {
        runStep(FileStep::Write, file.name, [&]() -> int16_t {
            file.staged.push_back({file.nextRecord, std::vector<uint8_t>(buffer, buffer + file.recordLength)});
            return 0;
        });
        ++file.nextRecord;
        return;
    }
    runStep(FileStep::Write, file.name, [&]() -> int16_t {
        off_t at = static_cast<off_t>((file.nextRecord - 1) * file.recordLength);
        return writeAll(file.fd, buffer, static_cast<size_t>(file.recordLength), at);
    });
    ++file.nextRecord;
}

void closeRecordFile(RecordFile& file) {
    if (file.replacing) putReplacementInPlace(file);
    runStep(FileStep::Close, file.name, [&]() -> int16_t {
        if (file.fd < 0) return 0;
        int fd = file.fd;
        // The descriptor is gone whatever close says, so it is never closed twice.
        file.fd = -1;
        if (::close(fd) != 0 && errno != EINTR) return errorNumberFor(errno);
        return 0;
    });
}

std::vector<uint8_t> readWholeFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    runStep(FileStep::LoadImage, name, [&]() -> int16_t {
        bytes.clear();
        int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errorNumberFor(errno);
        struct stat info {};
        if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
            ::close(fd);
            return errnum::kPathAccess;
        }
        uint8_t chunk[4096];
        for (;;) {
            ssize_t r = ::read(fd, chunk, sizeof chunk);
            if (r < 0) {
                if (errno == EINTR) continue;
                int16_t error = errorNumberFor(errno);
                ::close(fd);
                return error;
            }
            if (r == 0) break;
            bytes.insert(bytes.end(), chunk, chunk + r);
        }
        ::close(fd);
        return 0;
    });
    return bytes;
}
