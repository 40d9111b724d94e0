// Files in the current directory: fixed-length record files and whole-file reads.
// Every failure goes to the installed run-time error handler with its number;
// when the handler returns, the failed step runs again from its start, so the
// code after a step runs only once it has succeeded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
// Sync and Replace are the steps of putting a replaced file in place.
enum class FileStep { Open, Read, Write, Close, LoadImage, Sync, Replace };
// Returns 0 to let the step run, or the error number it fails with.
using FileFaultHook = int16_t (*)(FileStep step, const std::string& name);
void setFileFaultHook(FileFaultHook hook);

// A record written to a file opened for replacing, kept until the close.
struct StagedRecord {
    int64_t number = 0;
    std::vector<uint8_t> bytes;
};

struct RecordFile {
    int fd = -1;
    std::string name;
    int recordLength = 0;
    int64_t nextRecord = 1;  // the record "write the next record" writes
    bool replacing = false;  // opened with openRecordFileForReplace
    std::vector<StagedRecord> staged;
};

// Opens name for reading and writing, creating it empty when missing.
RecordFile openRecordFile(const std::string& name, int recordLength);
// Reads record n (1 = first); the part beyond the end of the file reads as zero bytes.
void readRecord(RecordFile& file, int64_t n, uint8_t* buffer);
// Writes the record after the one last read or written (record 1 right after opening).
void writeNextRecord(RecordFile& file, const uint8_t* buffer);
// Closes the file. A file opened for replacing gets its new records here, in
// one step: the whole new file is written beside it and synced, then renamed
// over it, so that a stop at any moment leaves either the old file or the new.
// Those steps (Open, Write, Sync, Close, Replace, then Sync of the folder) go
// to the fault hook under the file's own name, before the Close of the file.
void closeRecordFile(RecordFile& file);

// Opens name as openRecordFile does (creating it empty when missing), but the
// records written to it are kept in memory and only put in place by the close:
// the new file is the old one with those records written over it, its other
// bytes (those beyond the records written, too) kept as they were.
RecordFile openRecordFileForReplace(const std::string& name, int recordLength);
// The file a replacement is written to before it takes the place of name.
std::string replacementFileName(const std::string& name);

// Reads a whole file; a missing file is reported as 53.
std::vector<uint8_t> readWholeFile(const std::string& name);
