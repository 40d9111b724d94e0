#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        raiseRuntimeError(error);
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
    runStep(FileStep::Write, file.name, [&]() -> int16_t {
        off_t at = static_cast<off_t>((file.nextRecord - 1) * file.recordLength);
        size_t put = 0;
        while (put < static_cast<size_t>(file.recordLength)) {
            ssize_t w = ::pwrite(file.fd, buffer + put, file.recordLength - put, at + static_cast<off_t>(put));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errorNumberFor(errno);
            }
            if (w == 0) return errnum::kDiskFull;
            put += static_cast<size_t>(w);
        }
        return 0;
    });
    ++file.nextRecord;
}

void closeRecordFile(RecordFile& file) {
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
