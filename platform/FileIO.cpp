/*
 * Wraps pread, write and open with the retry and short-transfer loops POSIX needs, and reports
 * failures as errno values. Every read goes through readSomeAt at an explicit offset, so the
 * descriptor's position is never used, while writeAll writes at that position.
 */
#include "platform/FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {

namespace {

// Size of readAll's stack buffer, so each progress report covers at most 64 KiB.
constexpr std::size_t ReadBlock = 64 * 1024;

} // namespace

ssize_t readSomeAt(int descriptor, std::int64_t offset, char* buffer, std::size_t count) {
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer, count, static_cast<off_t>(offset));
        // Only EINTR is retried; any other failure returns -1 with errno left as pread set it.
        if (got >= 0 || errno != EINTR) return got;
    }
}

int readAt(int descriptor, std::int64_t offset, char* buffer, std::size_t count,
           std::size_t& done) {
    done = 0;
    while (done < count) {
        const ssize_t got = readSomeAt(descriptor, offset + static_cast<std::int64_t>(done),
                                       buffer + done, count - done);
        if (got < 0) return errno;
        // A zero read means the file ended early: success, with done below count.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return 0;
}

int readAll(int descriptor, std::string& bytes, std::size_t largest, const ReadProgress& progress) {
    bytes.clear();
    struct stat status {};
    // The size is only a hint: the file may change while it is read, and files under /proc
    // tell none.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const auto size = static_cast<std::size_t>(status.st_size);
        if (size > largest) return EFBIG;
        bytes.reserve(size);
    }
    char buffer[ReadBlock];
    for (;;) {
        // The offset is the count held so far, so each read continues where the last one ended.
        const ssize_t got =
            readSomeAt(descriptor, static_cast<std::int64_t>(bytes.size()), buffer, sizeof buffer);
        if (got < 0) return errno;
        if (got == 0) return 0;
        // Subtracting keeps the comparison from overflowing. For example, with largest 100, 90
        // bytes held and 20 read, 20 > 10 gives EFBIG, and the 90 bytes stay in bytes.
        if (static_cast<std::size_t>(got) > largest - bytes.size()) return EFBIG;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (progress) progress(static_cast<std::size_t>(got));
    }
}

int readFile(const std::filesystem::path& nativePath, std::string& bytes, std::size_t largest) {
    bytes.clear();
    const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return errno;
    // The descriptor is closed whether the read failed or not; the read's result is what is
    // returned.
    const int error = readAll(descriptor, bytes, largest);
    ::close(descriptor);
    return error;
}

int writeAll(int descriptor, std::string_view bytes, const ChunkWriter& writer) {
    while (!bytes.empty()) {
        const ssize_t written = writer ? writer(descriptor, bytes.data(), bytes.size())
                                       : ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace tomelet
