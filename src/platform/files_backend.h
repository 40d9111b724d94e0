// What the two backends of files.h (POSIX and Windows) share: the fault a
// test asks for, the bounded wait for a lock, reads and writes that move
// fewer bytes than asked, and closing a record's descriptor, which each
// backend does its own way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

// 0 to let the step run, or the error number a test's hook fails it with.
int16_t injectedFault(FileStep step, const std::string& name);

// How long a lock held elsewhere is waited for (setFileLockWait).
int fileLockWaitMilliseconds();

// Closes a record file's descriptor, giving 0 or the error number; in each
// backend. The descriptor is gone whatever the answer.
int16_t closeRecordDescriptor(int fd);

enum class LockTry { Taken, HeldElsewhere, NoLocks };

// Tries the lock until it is taken, polling while another program holds it,
// for a bounded time; still held then, the drive counts as not ready (71).
// A file system without locks: the file is used as it is.
template <typename TryLock, typename Pause>
int16_t waitForLock(TryLock tryLock, Pause pauseMilliseconds) {
    constexpr int kPollMilliseconds = 2;
    for (long waited = 0;; waited += kPollMilliseconds) {
        if (tryLock() != LockTry::HeldElsewhere) return 0;
        if (waited >= fileLockWaitMilliseconds()) return errnum::kDiskNotReady;
        pauseMilliseconds(kPollMilliseconds);
    }
}

// Moves count bytes in pieces, as a read or a write may move fewer than
// asked: piece(done, moved) moves some of the rest from byte done on, setting
// moved, and gives 0 or an error number; a piece of none ends early (the end
// of the file). done: the bytes moved.
template <typename Piece>
int16_t moveInPieces(size_t count, size_t& done, Piece piece) {
    for (done = 0; done < count;) {
        size_t moved = 0;
        if (int16_t error = piece(done, moved)) return error;
        if (moved == 0) break;
        done += moved;
    }
    return 0;
}

// Reads up to count more bytes onto the end of bytes, fewer at the end of the
// file: readPiece(into, most, moved) reads at most most bytes on from where
// the file stands.
template <typename ReadPiece>
int16_t readOnto(std::vector<uint8_t>& bytes, size_t count, ReadPiece readPiece) {
    const size_t start = bytes.size();
    bytes.resize(start + count);
    size_t got = 0;
    const int16_t error = moveInPieces(count, got, [&](size_t done, size_t& moved) {
        return readPiece(bytes.data() + start + done, count - done, moved);
    });
    bytes.resize(start + got);
    return error;
}
