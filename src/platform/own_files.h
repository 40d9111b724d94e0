// Whole small files the game makes and reads on its own account (replays).
// A file is always made new, as every file the game makes (new_files.h); a
// link at the name is followed only when it belongs to the player running
// the game (or to root).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class OwnFileProblem { None, NotFound, Unreadable, ForeignLink, NotRegular, TooLarge, WriteFailed };

struct OwnFileResult {
    OwnFileProblem problem = OwnFileProblem::None;
    std::string why;  // one line for the player when there is a problem
};

// Writes bytes as the whole of path, made new. The file is there complete
// or, after a failure, as it was before.
OwnFileResult writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Reads the whole of path, a regular file of at most maxBytes (a larger one
// is refused without being read).
OwnFileResult readOwnFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes);

// Makes the folder when it is missing. An existing folder, or a link of the
// player's own to one, is taken as it is; false (with why) otherwise.
bool makeOwnFolder(const std::string& path, std::string& why);
// The names in a folder, without "." and ".."; none when it cannot be read.
std::vector<std::string> namesInFolder(const std::string& path);
// Removes a file the game made (never a folder).
void removeOwnFile(const std::string& path);
