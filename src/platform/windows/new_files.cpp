#include "platform/new_files.h"

#include <windows.h>

#include <cerrno>
#include <random>

#include "platform/windows/wide_text.h"

namespace {

// Windows' reasons, as the errno the callers read.
int errnoFor(DWORD error) {
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    default: return EIO;
    }
}

// A new file beside path under a name nobody could have made first
// (CREATE_NEW never opens one that is there), written and flushed.
int writeTemporary(const std::wstring& path, std::string_view bytes, std::wstring& temporary) {
    static std::mt19937_64 pick{std::random_device{}()};
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path + L"." + std::to_wstring(pick() % 1000000000u) + L".new";
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return errnoFor(GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE) return EEXIST;
    DWORD failure = 0;
    size_t put = 0;
    while (failure == 0 && put < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + put, static_cast<DWORD>(bytes.size() - put), &written, nullptr))
            failure = GetLastError();
        else if (written == 0)
            failure = ERROR_DISK_FULL;
        put += written;
    }
    if (failure == 0 && !FlushFileBuffers(file)) failure = GetLastError();
    if (!CloseHandle(file) && failure == 0) failure = GetLastError();
    if (failure != 0) {
        DeleteFileW(temporary.c_str());
        return errnoFor(failure);
    }
    return 0;
}

// The finished temporary file takes its name; replacing says whether a file
// standing there gives way (settings) or stays (a name a player keeps).
int moveIntoPlace(const std::wstring& temporary, const std::wstring& target, bool replacing) {
    const DWORD how = MOVEFILE_WRITE_THROUGH | (replacing ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(temporary.c_str(), target.c_str(), how)) return 0;
    const DWORD failure = GetLastError();
    DeleteFileW(temporary.c_str());
    return errnoFor(failure);
}

}  // namespace

int replaceFileWith(const std::string& path, std::string_view bytes) {
    const std::wstring target = wideText(path);
    std::wstring temporary;
    if (int error = writeTemporary(target, bytes, temporary)) return error;
    return moveIntoPlace(temporary, target, true);
}

int createNewFileWith(const std::string& path, std::string_view bytes) {
    const std::wstring target = wideText(path);
    std::wstring temporary;
    if (int error = writeTemporary(target, bytes, temporary)) return error;
    return moveIntoPlace(temporary, target, false);
}
