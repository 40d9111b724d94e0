// Whole small files of the game's own on Windows: a name is taken only as a
// file or a folder of its own kind (Windows gives a player's links to no one
// else to plant), read through the wide names Windows keeps.
#include "platform/own_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/new_files.h"
#include "platform/windows/wide_text.h"

namespace fs = std::filesystem;

namespace {

// Reads, writes, lists and removes small whole files, and makes folders for them. Names are
// converted to wide paths first, and the kind of thing standing at a name is checked before it is
// read, replaced or removed. Failures come back as an OwnFileResult or a reason in words, while
// listing and removing drop theirs.
OwnFileResult problem(OwnFileProblem what, const std::string& why) { return {what, why}; }

fs::path widePath(const std::string& path) { return fs::path(wideText(path)); }

}  // namespace

OwnFileResult writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    // symlink_status looks at the name itself, so a link is refused even when it leads to a
    // regular file. A missing name passes, and a regular file already there is replaced.
    const fs::file_status there = fs::symlink_status(widePath(path), error);
    if (fs::exists(there) && !fs::is_regular_file(there)) return problem(OwnFileProblem::NotRegular, "not a regular file");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (int failure = replaceFileWith(path, text)) return problem(OwnFileProblem::WriteFailed, std::strerror(failure));
    return {};
}

// The buffer takes maxBytes + 1 bytes however small the file is, so the limit should be modest. On
// every failure bytes is left empty.
OwnFileResult readOwnFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::error_code error;
    const fs::path name = widePath(path);
    const fs::file_status there = fs::symlink_status(name, error);
    if (!fs::exists(there)) return problem(OwnFileProblem::NotFound, "no such file");
    if (!fs::is_regular_file(there)) return problem(OwnFileProblem::NotRegular, "not a regular file");
    const std::uintmax_t size = fs::file_size(name, error);
    if (error) return problem(OwnFileProblem::Unreadable, error.message());
    if (size > maxBytes)
        return problem(OwnFileProblem::TooLarge,
                       "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) + ")");
    std::ifstream in(name, std::ios::binary);
    if (!in) return problem(OwnFileProblem::Unreadable, "cannot be opened");
    // One byte beyond the limit, should the file grow meanwhile.
    bytes.resize(maxBytes + 1);
    // With maxBytes 100, a 60-byte file gives gcount 60 and is cut to that; one grown to 150 gives
    // 101 and is refused as too large.
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the fail and end marks as a matter of course, so only
    // bad() tells a real read error.
    if (in.bad()) {
        bytes.clear();
        return problem(OwnFileProblem::Unreadable, "cannot be read");
    }
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > maxBytes) {
        bytes.clear();
        return problem(OwnFileProblem::TooLarge, "too large (more than " + std::to_string(maxBytes) + " bytes)");
    }
    return {};
}

bool makeOwnFolder(const std::string& path, std::string& why) {
    std::error_code error;
    const fs::path name = widePath(path);
    if (fs::is_directory(name, error)) return true;
    if (fs::exists(name, error)) {
        why = "not a folder";
        return false;
    }
    // Makes one level only, so the parent must exist. The second look accepts a folder that
    // someone else made since the checks above.
    if (!fs::create_directory(name, error) && !fs::is_directory(name)) {
        why = error ? error.message() : "cannot be made";
        return false;
    }
    return true;
}

std::vector<std::string> namesInFolder(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    // An error ends the walk, so a folder that cannot be opened gives an empty list. Subfolders
    // are listed too, in no set order.
    for (fs::directory_iterator at(widePath(path), error), end; !error && at != end; at.increment(error))
        names.push_back(narrowText(at->path().filename().wstring()));
    return names;
}

void removeOwnFile(const std::string& path) {
    std::error_code error;
    const fs::path name = widePath(path);
    // fs::remove would also delete an empty folder, hence the test. A link is removed itself, not
    // what it leads to.
    if (!fs::is_directory(fs::symlink_status(name, error))) fs::remove(name, error);
}
