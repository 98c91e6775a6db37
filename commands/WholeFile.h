#pragma once

#include "platform/FileIO.h"

#include <optional>
#include <string>

namespace tomelet {

// Opens a file for reading, refusing what is not a plain file: EISDIR for a folder, EACCES for
// a device or pipe (reading /dev/zero would never end). The descriptor, or -1 with errno set.
int openRegularFile(const std::string& nativePath);

// Where a write that replaces the file at `nativePath` goes: the path itself, or for a link the
// file it points to. Nothing when an existing file there must be kept: a read-only one (no
// write permission for anyone; Windows' read-only attribute stops even an administrator, so
// here it stops root), or a folder, device or pipe, which a new plain file would replace; nor
// when another user's link or file in a shared folder lies on the way (resolveForWriting).
std::optional<std::string> replaceableTarget(const std::string& nativePath);

// Reads the whole file at `nativePath` (a native path) into `bytes`: 0, or the errno value
// of the failure (EISDIR for a folder). `progress` hears of every block read.
int readWholeFile(const std::string& nativePath, std::string& bytes,
                  const ReadProgress& progress = {});
// The same from an open descriptor, from its start; the same refusals.
int readWholeFile(int descriptor, std::string& bytes, const ReadProgress& progress = {});

} // namespace tomelet
