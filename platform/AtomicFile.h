#pragma once

#include "platform/FileIO.h"

#include <string>
#include <string_view>

namespace tomelet {

// writeFileAtomically() piece by piece: the bytes go to a new file in the same folder, which
// commit() renames over the file at `nativePath`; a writer that goes without a commit leaves
// the old file (or no file) as it was. Errors are errno values; the first one sticks.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& nativePath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    int error() const { return error_; }
    int write(std::string_view bytes, const ChunkWriter& writer = {});
    // Flushes the bytes to the disk and puts them in place; 0 on success.
    int commit();
    // Removes what was written so far.
    void discard();

private:
    std::string path_;
    std::string folder_;
    std::string temporary_;
    int descriptor_ = -1;
    int error_ = 0;
};

// Replaces the file at `nativePath` with `bytes` so that a crash or a failed write never
// leaves a half-written file: the bytes go to a new file in the same folder, are flushed to
// the disk, and the new file is renamed over the old one. A link is followed: the file it
// points to is replaced and the link stays; a link or file another user planted in a shared
// folder stops the write with EACCES (resolveForWriting, platform/SafePaths.h). On failure
// the old file is untouched and the errno value is returned; 0 on success.
int writeFileAtomically(const std::string& nativePath, std::string_view bytes,
                        const ChunkWriter& writer = {});

// How the temporaries of a file named `fileName` begin: a dot and a short digest of the name,
// so that the temporary of the longest legal name is still a legal name, and the temporaries
// a killed writer left behind are found again by the next rewrite of the same file.
std::string temporaryPrefixFor(std::string_view fileName);

} // namespace tomelet
