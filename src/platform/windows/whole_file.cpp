/*
 * Writes the text to a new file beside the target, flushes it to disk and only then moves it over
 * the target, so a failed write leaves the old contents alone. Any failure returns false, and a
 * temporary file already made is deleted.
 */
#include "platform/whole_file.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

bool replaceWholeFile(const std::string& path, const std::string& text) {
    const std::wstring target = wideText(path);
    const std::wstring temporary = target + L".new-" + std::to_wstring(GetCurrentProcessId());
    // Made new: never a file someone left under that name.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t put = 0;
    while (ok && put < text.size()) {
        DWORD written = 0;
        // A write that succeeds but moves no bytes counts as a failure, or the loop would not end.
        ok = WriteFile(file, text.data() + put, static_cast<DWORD>(text.size() - put), &written, nullptr) && written > 0;
        put += written;
    }
    // The call stands before && so that it runs even after a failed write; the close below does
    // the same.
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    if (ok) ok = MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(temporary.c_str());
    return ok;
}
