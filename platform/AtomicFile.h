#pragma once

#include "platform/FileIO.h"

#include <string>
#include <string_view>

namespace tomelet {

// Replaces the file at `nativePath` with `bytes` so that a crash or a failed write never
// leaves a half-written file: the bytes go to a new file in the same folder, are flushed to
// the disk, and the new file is renamed over the old one. On failure the old file is
// untouched and the errno value is returned; 0 on success.
int writeFileAtomically(const std::string& nativePath, std::string_view bytes,
                        const ChunkWriter& writer = {});

} // namespace tomelet
