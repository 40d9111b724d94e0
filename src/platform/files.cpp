#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/program.h"

namespace {

RuntimeErrorHandler errorHandler = nullptr;
FileFaultHook faultHook = nullptr;
int lockWaitMilliseconds = 5000;

int16_t injectedFault(FileStep step, const std::string& name) { return faultHook ? faultHook(step, name) : 0; }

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

void sleepMilliseconds(long ms) {
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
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

void setFileLockWait(int milliseconds) { lockWaitMilliseconds = milliseconds; }

RecordFile::RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this == &other) return *this;
    if (fd >= 0) ::close(fd);
    fd = other.fd;
    name = std::move(other.name);
    recordLength = other.recordLength;
    readOnly = other.readOnly;
    other.fd = -1;
    return *this;
}

RecordFile::~RecordFile() {
    if (fd >= 0) ::close(fd);
}

int16_t openRecordFile(RecordFile& file, const std::string& name, int recordLength, FileAccess access) {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    file.name = name;
    file.recordLength = recordLength;
    file.readOnly = false;
    if (int16_t fault = injectedFault(FileStep::Open, name)) return fault;

    // An existing file is opened without O_CREAT, so that one another player
    // made in a shared folder opens as it is; a missing one is made
    // exclusively, and one made meanwhile by someone else (or the target of a
    // dangling link) is then opened by name. New files get 0666 less the umask.
    const char* path = name.c_str();
    int fd = ::open(path, O_RDWR | kOpenFlags);
    if (fd < 0 && errno == ENOENT) fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
    if (fd < 0 && errno == EEXIST) fd = ::open(path, O_RDWR | O_CREAT | kOpenFlags, 0666);
    if (fd < 0) {
        const int error = errno;
        if (access == FileAccess::ReadIfNotWritable && writeRefused(error)) {
            fd = ::open(path, O_RDONLY | kOpenFlags);
            if (fd >= 0) {
                if (!keepIfRegular(fd)) return errnum::kPathAccess;
                file.fd = fd;
                file.readOnly = true;
                return 0;
            }
        }
        // With O_CREAT a missing entry means a missing folder on the way.
        return error == ENOENT ? errnum::kPathNotFound : errorNumberFor(error);
    }
    if (!keepIfRegular(fd)) return errnum::kPathAccess;
    file.fd = fd;
    return 0;
}

int16_t lockRecordFile(RecordFile& file, bool exclusive) {
    if (int16_t fault = injectedFault(FileStep::Lock, file.name)) return fault;
    constexpr long kPollMilliseconds = 2;
    for (long waited = 0;; waited += kPollMilliseconds) {
        if (::flock(file.fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        // A file system without locks: the file is used as it is.
        if (errno != EWOULDBLOCK) return 0;
        if (waited >= lockWaitMilliseconds) return errnum::kDiskNotReady;
        sleepMilliseconds(kPollMilliseconds);
    }
}

int16_t readRecord(RecordFile& file, int64_t n, uint8_t* buffer) {
    if (int16_t fault = injectedFault(FileStep::Read, file.name)) return fault;
    if (n < 1) return errnum::kBadArgument;
    std::memset(buffer, 0, static_cast<size_t>(file.recordLength));
    const off_t at = static_cast<off_t>((n - 1) * file.recordLength);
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
}

int16_t writeRecords(RecordFile& file, int64_t first, const uint8_t* records, int count) {
    if (int16_t fault = injectedFault(FileStep::Write, file.name)) return fault;
    if (first < 1 || count < 0) return errnum::kBadArgument;
    if (file.readOnly) return errnum::kPermissionDenied;
    const size_t length = static_cast<size_t>(count) * static_cast<size_t>(file.recordLength);
    const off_t at = static_cast<off_t>((first - 1) * file.recordLength);
    size_t put = 0;
    while (put < length) {
        ssize_t w = ::pwrite(file.fd, records + put, length - put, at + static_cast<off_t>(put));
        if (w < 0) {
            if (errno == EINTR) continue;
            return errorNumberFor(errno);
        }
        if (w == 0) return errnum::kDiskFull;
        put += static_cast<size_t>(w);
    }
    return 0;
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

int16_t closeRecordFile(RecordFile& file) {
    if (int16_t fault = injectedFault(FileStep::Close, file.name)) return fault;
    if (file.fd < 0) return 0;
    const int fd = file.fd;
    // The descriptor is gone whatever close says, so it is never closed twice.
    file.fd = -1;
    if (::close(fd) != 0 && errno != EINTR) return errorNumberFor(errno);
    return 0;
}

std::vector<uint8_t> readFileStart(const std::string& name, size_t headerBytes,
                                   size_t (*moreBytes)(const std::vector<uint8_t>& header)) {
    std::vector<uint8_t> bytes;
    // Reads up to count more bytes onto the end; fewer at the end of the file.
    auto readUpTo = [&bytes](int fd, size_t count) -> int16_t {
        const size_t start = bytes.size();
        bytes.resize(start + count);
        size_t got = 0;
        while (got < count) {
            ssize_t r = ::read(fd, bytes.data() + start + got, count - got);
            if (r < 0) {
                if (errno == EINTR) continue;
                return errorNumberFor(errno);
            }
            if (r == 0) break;
            got += static_cast<size_t>(r);
        }
        bytes.resize(start + got);
        return 0;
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
