// A small file written whole: the text goes into a new file under a name of
// its own, is flushed to the disk, and only then takes the file's name, so
// that a stop halfway leaves the old file or the new one, never a part.
#pragma once
#include <string>

// True when path now holds text.
bool replaceWholeFile(const std::string& path, const std::string& text);
