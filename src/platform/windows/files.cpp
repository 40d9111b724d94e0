// Record files on Windows: the same steps as on POSIX, through the Win32 file
// API. The record keeps a C run-time descriptor that owns the file's handle.
#include "platform/files.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
// windows.h names a function of its own so; here it is the file step.
#undef LoadImage

#include <cstring>

#include "platform/files_backend.h"
#include "platform/windows/wide_text.h"

namespace {

// Opens, locks, reads, writes and flushes files of fixed-length records, and loads the beginning
// of a file into memory. openRecordFile fills the RecordFile with the descriptor, record length
// and read-only mark that the later steps rely on, so it has to succeed first. The steps fetch the
// Windows handle back from the descriptor and give every record transfer its own offset. Results
// are errnum numbers with 0 for success; this switch turns Windows' errors into them, and one it
// does not list becomes kPathAccess. A fault from injectedFault ends a step before it touches the
// file.
int16_t numberForWindowsError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND: return errnum::kFileNotFound;
        case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE: case ERROR_INVALID_DRIVE: case ERROR_DIRECTORY:
            return errnum::kPathNotFound;
        case ERROR_ACCESS_DENIED: case ERROR_WRITE_PROTECT: case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return errnum::kPermissionDenied;
        case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: case ERROR_FILE_TOO_LARGE: return errnum::kDiskFull;
        case ERROR_CRC: case ERROR_SEEK: case ERROR_READ_FAULT: case ERROR_WRITE_FAULT: case ERROR_GEN_FAILURE:
            return errnum::kDeviceIo;
        case ERROR_TOO_MANY_OPEN_FILES: return errnum::kTooManyFiles;
        case ERROR_NOT_ENOUGH_MEMORY: case ERROR_OUTOFMEMORY: return errnum::kOutOfMemory;
        case ERROR_BAD_UNIT: case ERROR_DEV_NOT_EXIST: case ERROR_BAD_NETPATH: return errnum::kDeviceUnavailable;
        case ERROR_NOT_READY: case ERROR_BUSY: return errnum::kDiskNotReady;
        case ERROR_WRONG_DISK: case ERROR_NOT_DOS_DISK: return errnum::kDiskMedia;
        default: return errnum::kPathAccess;
    }
}

HANDLE handleOf(const RecordFile& file) { return reinterpret_cast<HANDLE>(_get_osfhandle(file.fd)); }

// Only a file on a disk is taken: a folder, a pipe or a device is not.
bool isRegularFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Hands the handle to a run-time descriptor, which closes it when closed.
int descriptorFor(HANDLE handle, bool readOnly) {
    // From a success on, only _close may end the handle. On failure nobody owns it yet, so it is
    // closed here and callers need no clean-up of their own.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), (readOnly ? _O_RDONLY : _O_RDWR) | _O_BINARY);
    if (fd < 0) CloseHandle(handle);
    return fd;
}

// Sharing everything lets other programs open, write, rename or delete the file while it is open
// here. Keeping them apart is left to lockRecordFile.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE openHandle(const std::wstring& path, DWORD access, DWORD disposition) {
    return CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The lock is taken on one byte far beyond any record, so that it only stands
// between programs that lock (as flock does on POSIX): Windows' locks bar
// reading and writing of the bytes they cover.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// Splits a 64-bit offset into the two halves Win32 takes: 0x100000010 gives Offset 0x10 and
// OffsetHigh 1. Without the high half, positions from 4 GB on would wrap to the file's beginning.
OVERLAPPED at(int64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    where.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    return where;
}

}  // namespace

int16_t closeRecordDescriptor(int fd) { return _close(fd) != 0 ? errnum::kDeviceIo : 0; }

int16_t openRecordFile(RecordFile& file, const std::string& name, int recordLength, FileAccess access) {
    // A RecordFile used again gives up its old descriptor first. Setting fd to -1 at once means a
    // failed open leaves no stale number that a later call could close twice.
    if (file.fd >= 0) _close(file.fd);
    file.fd = -1;
    file.name = name;
    file.recordLength = recordLength;
    file.readOnly = false;
    if (int16_t fault = injectedFault(FileStep::Open, name)) return fault;

    // An existing file opens as it is; a missing one is made new, and one
    // made meanwhile by someone else is then opened.
    const std::wstring path = wideText(name);
    constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
    HANDLE handle = openHandle(path, kReadWrite, OPEN_EXISTING);
    // CREATE_NEW fails rather than opening or emptying a file that appeared since the first try.
    // That failure, ERROR_FILE_EXISTS, leads to the third try, which opens the other program's
    // file.
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND)
        handle = openHandle(path, kReadWrite, CREATE_NEW);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
        handle = openHandle(path, kReadWrite, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        // Kept now, because the calls below overwrite the thread's last error, while the final
        // return still needs the reason the read-write open failed.
        const DWORD error = GetLastError();
        // Only a refusal to write leads to the read-only try, and only when the caller allows it.
        // A sharing violation, for one, is reported even though it maps to the same
        // kPermissionDenied.
        if (access == FileAccess::ReadIfNotWritable && (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)) {
            handle = openHandle(path, GENERIC_READ, OPEN_EXISTING);
            if (handle != INVALID_HANDLE_VALUE) {
                if (!isRegularFile(handle)) {
                    CloseHandle(handle);
                    return errnum::kPathAccess;
                }
                file.fd = descriptorFor(handle, true);
                if (file.fd < 0) return errnum::kTooManyFiles;
                file.readOnly = true;
                return 0;
            }
        }
        // A folder opened as a file is refused as access denied.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        // Without this test a folder would come out as kPermissionDenied, the number for a file
        // that may not be written.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return errnum::kPathAccess;
        // A missing file would have been created above, so "not found" here is told as a path
        // error. It can come up when the file another program made is gone again before the third
        // try.
        return error == ERROR_FILE_NOT_FOUND ? errnum::kPathNotFound : numberForWindowsError(error);
    }
    if (!isRegularFile(handle)) {
        CloseHandle(handle);
        return errnum::kPathAccess;
    }
    file.fd = descriptorFor(handle, false);
    return file.fd < 0 ? errnum::kTooManyFiles : 0;
}

int16_t lockRecordFile(RecordFile& file, bool exclusive) {
    if (int16_t fault = injectedFault(FileStep::Lock, file.name)) return fault;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    // LockFileEx is told to fail at once, so the waiting between tries is done by waitForLock
    // through the Sleep handed to it. Only a lock held elsewhere is reported as such; other
    // failures count as NoLocks.
    return waitForLock(
        [&file, flags] {
            // With Offset left 0, the one byte locked is at 0x7FFFFFFF00000000. Every program must
            // lock this same byte, or their locks would not meet.
            OVERLAPPED where{};
            where.OffsetHigh = kLockOffsetHigh;
            if (LockFileEx(handleOf(file), flags, 0, 1, 0, &where)) return LockTry::Taken;
            const DWORD error = GetLastError();
            return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockTry::HeldElsewhere : LockTry::NoLocks;
        },
        [](int ms) { Sleep(static_cast<DWORD>(ms)); });
}

int16_t readRecord(RecordFile& file, int64_t n, uint8_t* buffer) {
    if (int16_t fault = injectedFault(FileStep::Read, file.name)) return fault;
    if (n < 1) return errnum::kBadArgument;
    // Cleared before reading, so a record that is cut short or lies past the end holds zeros and
    // not the buffer's old contents. The buffer must have room for recordLength bytes.
    std::memset(buffer, 0, static_cast<size_t>(file.recordLength));
    const size_t length = static_cast<size_t>(file.recordLength);
    // Records count from 1: with a length of 128, record 3 starts at byte 256.
    const int64_t start = (n - 1) * file.recordLength;
    size_t got = 0;
    // The part beyond the end of the file stays zero.
    return moveInPieces(length, got, [&](size_t done, size_t& moved) -> int16_t {
        OVERLAPPED where = at(start + static_cast<int64_t>(done));
        DWORD r = 0;
        // Reading at an offset past the end fails with ERROR_HANDLE_EOF. It is no error here:
        // moved is left alone and the zeros already in the buffer stand for the record.
        if (!ReadFile(handleOf(file), buffer + done, static_cast<DWORD>(length - done), &r, &where))
            return GetLastError() == ERROR_HANDLE_EOF ? 0 : numberForWindowsError(GetLastError());
        moved = r;
        return 0;
    });
}

int16_t writeRecords(RecordFile& file, int64_t first, const uint8_t* records, int count) {
    if (int16_t fault = injectedFault(FileStep::Write, file.name)) return fault;
    if (first < 1 || count < 0) return errnum::kBadArgument;
    if (file.readOnly) return errnum::kPermissionDenied;
    // Records go out as one run: first 2 and count 3 at length 128 put 384 bytes from byte 128 on.
    // A write may take less than asked, so each piece starts at what is already done.
    const size_t length = static_cast<size_t>(count) * static_cast<size_t>(file.recordLength);
    const int64_t start = (first - 1) * file.recordLength;
    size_t put = 0;
    const int16_t error = moveInPieces(length, put, [&](size_t done, size_t& moved) -> int16_t {
        OVERLAPPED where = at(start + static_cast<int64_t>(done));
        DWORD w = 0;
        if (!WriteFile(handleOf(file), records + done, static_cast<DWORD>(length - done), &w, &where))
            return numberForWindowsError(GetLastError());
        moved = w;
        return 0;
    });
    if (error) return error;
    // Bytes left over without an error from Windows are taken as a full disk. The records before
    // that point may already be in the file.
    return put < length ? errnum::kDiskFull : 0;
}

int16_t syncRecordFile(RecordFile& file) {
    if (int16_t fault = injectedFault(FileStep::Sync, file.name)) return fault;
    if (!FlushFileBuffers(handleOf(file))) {
        const DWORD error = GetLastError();
        // A device that cannot flush keeps the bytes written all the same.
        if (error == ERROR_INVALID_FUNCTION || error == ERROR_INVALID_HANDLE) return 0;
        return numberForWindowsError(error);
    }
    return 0;
}

// Loads headerBytes first, then lets moreBytes judge from the bytes read how much to load after
// them. The error number stays with repeatUntilDone; the caller gets only the bytes.
std::vector<uint8_t> readFileStart(const std::string& name, size_t headerBytes,
                                   size_t (*moreBytes)(const std::vector<uint8_t>& header)) {
    std::vector<uint8_t> bytes;
    auto readUpTo = [&bytes](HANDLE handle, size_t count) {
        return readOnto(bytes, count, [handle](uint8_t* into, size_t most, size_t& moved) -> int16_t {
            DWORD r = 0;
            // No offset is given, so the handle's own position moves along and the second readUpTo
            // goes on where the first stopped.
            if (!ReadFile(handle, into, static_cast<DWORD>(most), &r, nullptr))
                return GetLastError() == ERROR_HANDLE_EOF ? 0 : numberForWindowsError(GetLastError());
            moved = r;
            return 0;
        });
    };
    repeatUntilDone(name, [&]() -> int16_t {
        // The step may run more than once; without clearing, a new try would add to what a failed
        // one had read.
        bytes.clear();
        if (int16_t fault = injectedFault(FileStep::LoadImage, name)) return fault;
        const std::wstring path = wideText(name);
        HANDLE handle = openHandle(path, GENERIC_READ, OPEN_EXISTING);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD attributes = GetFileAttributesW(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                return errnum::kBadFileMode;
            return numberForWindowsError(GetLastError());
        }
        if (!isRegularFile(handle)) {
            CloseHandle(handle);
            return errnum::kBadFileMode;
        }
        int16_t error = readUpTo(handle, headerBytes);
        if (error == 0) error = readUpTo(handle, moreBytes(bytes));
        CloseHandle(handle);
        return error;
    });
    return bytes;
}
