#include "commands/WholeFile.h"

#include "platform/FileIO.h"
#include "platform/SafePaths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {

namespace {

// 0 for a plain file, else the errno value that refuses it.
int refusalOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : EACCES;
}

} // namespace

int openRegularFile(const std::string& nativePath) {
    const int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return -1;
    if (const int refusal = refusalOf(descriptor); refusal != 0) {
        ::close(descriptor);
        errno = refusal;
        return -1;
    }
    return descriptor;
}

std::optional<std::string> replaceableTarget(const std::string& nativePath) {
    std::string resolved;
    if (resolveForWriting(nativePath, resolved) != 0) return std::nullopt;
    struct stat status {};
    if (::stat(resolved.c_str(), &status) != 0) return resolved;
    if (!S_ISREG(status.st_mode) || (status.st_mode & 0222) == 0) return std::nullopt;
    return resolved;
}

int readWholeFile(int descriptor, std::string& bytes, const ReadProgress& progress) {
    bytes.clear();
    if (const int refusal = refusalOf(descriptor); refusal != 0) return refusal;
    return readAll(descriptor, bytes, UnlimitedFileSize, progress);
}

int readWholeFile(const std::string& nativePath, std::string& bytes, const ReadProgress& progress) {
    bytes.clear();
    const int descriptor = openRegularFile(nativePath);
    if (descriptor < 0) return errno;
    const int error = readWholeFile(descriptor, bytes, progress);
    ::close(descriptor);
    return error;
}

} // namespace tomelet
