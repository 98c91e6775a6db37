#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tomelet {

// Reading and writing through file descriptors. A call a signal interrupts (EINTR) is made
// again, so a signal never shows as a failure; failures are errno values, which
// fileErrorFromErrno (platform/FileError.h) turns into file error codes.

// One read of at most `count` bytes at `offset`: the count read (fewer than asked is no
// failure), 0 at the end of the file, or -1 with errno set.
ssize_t readSomeAt(int descriptor, std::int64_t offset, char* buffer, std::size_t count);

// Reads `count` bytes at `offset`, fewer only where the file ends; `done` receives how many
// were read, also on failure. 0, or the errno value of the failure.
int readAt(int descriptor, std::int64_t offset, char* buffer, std::size_t count, std::size_t& done);

inline constexpr std::size_t UnlimitedFileSize = std::numeric_limits<std::size_t>::max();

// Told the size of every block a long read has just read, so that the caller can let other
// work in meanwhile.
using ReadProgress = std::function<void(std::size_t count)>;

// The bytes of the file from its start to its end, read at offsets: the descriptor's position
// is neither used nor moved. 0; EFBIG when the file holds more than `largest` bytes, which are
// then not all read; or the errno value of the failure (EISDIR for a folder). `bytes` takes
// no more room than the file's size, unless the file grows meanwhile.
int readAll(int descriptor, std::string& bytes, std::size_t largest = UnlimitedFileSize,
            const ReadProgress& progress = {});
// The same for the file at `nativePath`, opened for reading.
int readFile(const std::filesystem::path& nativePath, std::string& bytes,
             std::size_t largest = UnlimitedFileSize);

// Writes one block of bytes to a file descriptor, as ::write does; tests stand in a failing
// one.
using ChunkWriter = std::function<ssize_t(int descriptor, const char* bytes, std::size_t count)>;

// Writes all of `bytes` at the descriptor's position: 0, or the errno value of the failure (EIO
// for a write that takes nothing, which would otherwise be tried for ever).
int writeAll(int descriptor, std::string_view bytes, const ChunkWriter& writer = {});

} // namespace tomelet
