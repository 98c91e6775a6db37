#include "standalone/BundleFiles.h"

#include "standalone/BundleFormat.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tomelet {

std::string bundleSystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

void writeAllToBundleFile(int descriptor, const char* bytes, std::size_t count,
                          const std::filesystem::path& path) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw BundleError(bundleSystemError("cannot write " + path.string()));
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

} // namespace tomelet
