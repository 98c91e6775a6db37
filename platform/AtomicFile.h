#pragma once

#include "platform/FileIO.h"

#include <string>
#include <string_view>

namespace tomelet {

// Replaces the file at `nativePath` with `bytes` so that a crash or a failed write never
// leaves a half-written file: the bytes go to a new file in the same folder, are flushed to
// the disk, and the new file is renamed over the old one. A link is followed: the file it
// points to is replaced and the link stays. On failure the old file is untouched and the
// errno value is returned; 0 on success.
int writeFileAtomically(const std::string& nativePath, std::string_view bytes,
                        const ChunkWriter& writer = {});

// How the temporaries of a file named `fileName` begin: a dot and a short digest of the name,
// so that the temporary of the longest legal name is still a legal name, and the temporaries
// a killed writer left behind are found again by the next rewrite of the same file.
std::string temporaryPrefixFor(std::string_view fileName);

} // namespace tomelet
