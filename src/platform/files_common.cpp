// The parts of files.h that are the same on every system: the error handler,
// the fault hook, the lock wait's length, a record's move and close, and
// errno's numbers.
#include <cerrno>
#include <utility>

#include "platform/files.h"
#include "platform/files_backend.h"
#include "platform/program.h"

namespace {

RuntimeErrorHandler errorHandler = nullptr;
FileFaultHook faultHook = nullptr;
int lockWaitMilliseconds = 5000;

}  // namespace

int16_t injectedFault(FileStep step, const std::string& name) { return faultHook ? faultHook(step, name) : 0; }

int fileLockWaitMilliseconds() { return lockWaitMilliseconds; }

// The names a system does not have (Windows' C library has no ELOOP or
// EDQUOT, say) it never reports either.
int16_t errorNumberFor(int osError) {
    switch (osError) {
        case ENOENT: return errnum::kFileNotFound;
        case EACCES: case EPERM: case EROFS: return errnum::kPermissionDenied;
#ifdef ETXTBSY
        case ETXTBSY: return errnum::kPermissionDenied;
#endif
        case ENOSPC: case EFBIG: return errnum::kDiskFull;
#ifdef EDQUOT
        case EDQUOT: return errnum::kDiskFull;
#endif
        case EIO: return errnum::kDeviceIo;
        case EISDIR: return errnum::kPathAccess;
        case ENOTDIR: case ENAMETOOLONG: return errnum::kPathNotFound;
#ifdef ELOOP
        case ELOOP: return errnum::kPathNotFound;
#endif
        case EMFILE: case ENFILE: return errnum::kTooManyFiles;
        case ENOMEM: return errnum::kOutOfMemory;
        case ENXIO: case ENODEV: return errnum::kDeviceUnavailable;
        case EBUSY: case EAGAIN: return errnum::kDiskNotReady;
#ifdef ENOMEDIUM
        case ENOMEDIUM: return errnum::kDiskNotReady;
#endif
#ifdef EMEDIUMTYPE
        case EMEDIUMTYPE: return errnum::kDiskMedia;
#endif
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
    if (fd >= 0) closeRecordDescriptor(fd);
    fd = other.fd;
    name = std::move(other.name);
    recordLength = other.recordLength;
    readOnly = other.readOnly;
    other.fd = -1;
    return *this;
}

RecordFile::~RecordFile() {
    if (fd >= 0) closeRecordDescriptor(fd);
}

int16_t closeRecordFile(RecordFile& file) {
    if (int16_t fault = injectedFault(FileStep::Close, file.name)) return fault;
    if (file.fd < 0) return 0;
    const int fd = file.fd;
    // The descriptor is gone whatever close says, so it is never closed twice.
    file.fd = -1;
    return closeRecordDescriptor(fd);
}
