// Files the game makes (the font copied into a new game folder, screenshots,
// window.ini, and any file a later part adds): always made new, so that a
// name another player put in a shared folder (a link to one of this player's
// files, a file of theirs) is never opened for writing. The bytes go into a
// new file under a temporary name in the same folder (O_CREAT | O_EXCL |
// O_NOFOLLOW, 0666 less the umask), are flushed to the disk, and only then
// take their name: nobody sees the file half-written, and a stop at any
// moment leaves the old file or the new one, never a piece.
//
// Both give 0 or the errno of the step that failed; a failure leaves no
// temporary file behind.
#pragma once
#include <string>
#include <string_view>

// path becomes the new file whatever stood there: a file or a link is
// replaced (rename), never written through. For a whole file the game owns,
// such as its settings.
int replaceFileWith(const std::string& path, std::string_view bytes);

// path is made only while the name is free: when anything stands there (a
// file, a folder, a link, a dangling one too) it is left as it is and the
// answer is EEXIST. For names a player keeps, such as screenshots.
int createNewFileWith(const std::string& path, std::string_view bytes);
