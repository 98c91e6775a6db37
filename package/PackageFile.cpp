/*
 * Holds the package file open read-only for positioned reads, and turns every failure into a
 * StreamError with a readable reason.
 */
#include "package/PackageFile.h"

#include "package/InputStream.h"
#include "platform/FileIO.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {

// O_CLOEXEC keeps the descriptor out of programs started through exec.
PackageFile::PackageFile(const std::filesystem::path& path) {
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0)
        throw StreamError("cannot open " + path.string() + ": " + std::strerror(errno));
    struct stat status {};
    // Anything but a regular file is refused. The descriptor is closed here because a throwing
    // constructor runs no destructor.
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        throw StreamError(path.string() + " is not a regular file");
    }
    size_ = status.st_size;
}

PackageFile::~PackageFile() {
    ::close(descriptor_);
}

// Returns the count the platform read reports, which callers compare with what they asked for.
std::size_t PackageFile::readAt(std::int64_t offset, char* buffer, std::size_t count) const {
    if (offset < 0) throw StreamError("read at negative offset " + std::to_string(offset));
    std::size_t done = 0;
    if (const int error = tomelet::readAt(descriptor_, offset, buffer, count, done))
        throw StreamError("cannot read the package at offset " + std::to_string(offset) + ": " +
                          std::strerror(error));
    return done;
}

} // namespace tomelet
