#include "platform/FileLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tomelet {
namespace {

// How long a writer waits for another that holds the file: ten tries, a quarter second
// apart, as a file opened for writing by another program is waited for.
constexpr int Tries = 10;
constexpr auto TryInterval = std::chrono::milliseconds(250);

bool namesSameFile(int descriptor, const std::string& nativePath) {
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::stat(nativePath.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool exists(const std::string& nativePath) {
    struct stat status {};
    return ::stat(nativePath.c_str(), &status) == 0 || errno != ENOENT;
}

std::string folderOf(const std::string& nativePath) {
    const std::string folder = std::filesystem::path(nativePath).parent_path().string();
    return folder.empty() ? "." : folder;
}

} // namespace

FileLock::FileLock(const std::string& nativePath) {
    for (int tries = 0; tries < Tries;) {
        int descriptor = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        // Two writers that both find no file would each create one, and the second rename
        // would drop the first's lines: whoever creates the file holds its folder meanwhile.
        const bool creates = descriptor < 0 && errno == ENOENT;
        if (creates)
            descriptor = ::open(folderOf(nativePath).c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
        if (descriptor < 0) return;
        struct stat status {};
        if (!creates && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(descriptor);
            return;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            if (++tries < Tries) std::this_thread::sleep_for(TryInterval);
            continue;
        }
        if (creates ? !exists(nativePath) : namesSameFile(descriptor, nativePath)) {
            descriptor_ = descriptor;
            return;
        }
        // The file was created or replaced while this writer waited: the lock goes to it.
        ::close(descriptor);
    }
    busy_ = true;
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

} // namespace tomelet
