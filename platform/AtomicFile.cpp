#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {

int writeFileAtomically(const std::string& nativePath, std::string_view bytes,
                        const ChunkWriter& writer) {
    const std::filesystem::path target(nativePath);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // Created like any new file (the umask applies), under a name no one else uses.
    std::string temporary;
    int descriptor = -1;
    std::random_device random;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary =
            (folder / ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp"))
                .string();
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) return errno;
    }
    if (descriptor < 0) return EEXIST;
    // A replaced file keeps its permissions.
    struct stat existing {};
    if (::stat(nativePath.c_str(), &existing) == 0) ::fchmod(descriptor, existing.st_mode & 07777);
    int error = writeAll(descriptor, bytes, writer);
    if (error == 0 && ::fsync(descriptor) != 0) error = errno;
    if (::close(descriptor) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), nativePath.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return 0;
}

} // namespace tomelet
