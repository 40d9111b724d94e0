// Files in the current directory: fixed-length record files and the start of a
// file read whole. Every failure goes to the installed run-time error handler
// with its number; when the handler returns, the failed step (for record files,
// the whole load or save it belongs to) runs again from its start, so the code
// after a step runs only once it has succeeded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/program.h"

namespace errnum {
constexpr int16_t kBadArgument = 5;
constexpr int16_t kOverflow = 6;
constexpr int16_t kOutOfMemory = 7;
constexpr int16_t kFileNotFound = 53;
constexpr int16_t kBadFileMode = 54;
constexpr int16_t kDeviceIo = 57;
constexpr int16_t kDiskFull = 61;
constexpr int16_t kTooManyFiles = 67;
constexpr int16_t kDeviceUnavailable = 68;
constexpr int16_t kPermissionDenied = 70;
constexpr int16_t kDiskNotReady = 71;
constexpr int16_t kDiskMedia = 72;
constexpr int16_t kPathAccess = 75;
constexpr int16_t kPathNotFound = 76;
}  // namespace errnum

// The game's number for an operating-system error code (errno).
int16_t errorNumberFor(int osError);

using RuntimeErrorHandler = void (*)(int16_t errorNumber);
// Installs the handler every failure goes to. It returns to have the failed
// step run again, or ends the program. Without one a failure ends the program.
void installErrorHandler(RuntimeErrorHandler handler);
// Reports a failure: calls the handler, and returns only if the step is to be run again.
void raiseRuntimeError(int16_t errorNumber);

// The steps a test can make fail, to show failures the machine cannot.
enum class FileStep { Open, Lock, Read, Write, Sync, Close, LoadImage };
// Returns 0 to let the step run, or the error number it fails with.
using FileFaultHook = int16_t (*)(FileStep step, const std::string& name);
void setFileFaultHook(FileFaultHook hook);

// Runs attempt on the file until it returns 0. Each error number it returns
// is reported, and when the handler returns the attempt runs again from its start.
template <typename Attempt>
void repeatUntilDone(const std::string& name, Attempt attempt) {
    for (;;) {
        const int16_t error = attempt();
        if (error == 0) return;
        noteFailingFile(name);  // for the line left on the terminal if this ends the program
        raiseRuntimeError(error);
    }
}

// A file of fixed-length records, open for one load or one save. The steps
// below return 0 or the game's error number; the descriptor (and with it any
// lock) goes when the record goes, so an attempt left early holds nothing.
struct RecordFile {
    int fd = -1;
    std::string name;
    int recordLength = 0;
    bool readOnly = false;  // opened for reading only: the file may not be written

    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    ~RecordFile();
};

enum class FileAccess {
    ReadWrite,         // reading and writing, created empty when missing
    ReadIfNotWritable  // as ReadWrite, but a file that may only be read opens for reading
};
// Opens name. A missing file is made new (O_EXCL), never through a link. A
// symbolic link is followed only when it belongs to the player running the
// game or to root, and only to a file that is there: a link of anyone else is
// refused as a path error (75), with a line on stderr naming the link and its
// owner, and a dangling link is a path not found (76). Only a regular file is
// taken; anything else there is a path error (75).
int16_t openRecordFile(RecordFile& file, const std::string& name, int recordLength, FileAccess access);
// Takes the file's advisory lock, shared for reading or exclusive for writing,
// waiting a bounded time for another program that holds it; still held then,
// the drive counts as not ready (71). Where the file system has no locks the
// file is used without one.
int16_t lockRecordFile(RecordFile& file, bool exclusive);
// Reads record n (1 = first); the part beyond the end of the file reads as zero bytes.
int16_t readRecord(RecordFile& file, int64_t n, uint8_t* buffer);
// Writes count records from record first on, in one write, in place: the
// bytes before and after them stay as they are.
int16_t writeRecords(RecordFile& file, int64_t first, const uint8_t* records, int count);
// Makes what was written last through a stop of the machine (fdatasync).
int16_t syncRecordFile(RecordFile& file);
// Closes the file; the descriptor is gone whatever the answer.
int16_t closeRecordFile(RecordFile& file);
// How long lockRecordFile waits for a lock held elsewhere.
void setFileLockWait(int milliseconds);

// Reads a file of at most a few kilobytes from its start, such as a memory
// image: a header of headerBytes, then as many bytes as moreBytes says the
// header asks for (moreBytes gets the header as read, which may be short).
// Nothing beyond them is read, whatever the file's size. A missing file is 53;
// anything but a regular file (a pipe, a device) is a bad file (54) and is
// opened without waiting on it.
std::vector<uint8_t> readFileStart(const std::string& name, size_t headerBytes,
                                   size_t (*moreBytes)(const std::vector<uint8_t>& header));
