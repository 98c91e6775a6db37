#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tomelet {

// Writes one block of bytes to a file descriptor, as ::write does; tests stand in a failing
// one.
using ChunkWriter = std::function<ssize_t(int descriptor, const char* bytes, std::size_t count)>;

// Replaces the file at `nativePath` with `bytes` so that a crash or a failed write never
// leaves a half-written file: the bytes go to a new file in the same folder, are flushed to
// the disk, and the new file is renamed over the old one. On failure the old file is
// untouched and the errno value is returned; 0 on success.
int writeFileAtomically(const std::string& nativePath, std::string_view bytes,
                        const ChunkWriter& writer = {});

} // namespace tomelet
