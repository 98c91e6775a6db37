#pragma once

#include <string>
#include <sys/stat.h>

namespace tomelet {

// Other users of the machine can put files and links into the folders everyone may write to
// (world-writable with the sticky bit: /tmp, /var/tmp). The kernel keeps a program from
// following another user's link there only while the program opens the path as given; the
// player looks names up and follows links itself, so every writer asks here instead.

// Resolves the links of `nativePath` as realpath does, refusing with EACCES a link that
// another user owns (neither the user nor the folder's owner) inside a world-writable sticky
// folder, and an existing last part there that is not the user's own file with a single link
// (a hard link planted there would lead into the linked file). A missing last part (a file
// still to be made) is kept as written, and so is the rest behind a missing folder. 0 with
// the native path in `resolved`, or the errno value (ELOOP for too many links).
int resolveForWriting(const std::string& nativePath, std::string& resolved);

// Whether someone other than the file's owner may change it (group or others may write), or
// its owner is neither the user nor root.
bool changeableByOthers(const struct stat& status);

// The user's own plain file (not a link), which nobody else may change: safe to reuse.
bool isOwnPrivateFile(const std::string& nativePath);

} // namespace tomelet
