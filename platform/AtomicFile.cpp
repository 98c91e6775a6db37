#include "platform/AtomicFile.h"

#include "platform/SafePaths.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// A temporary younger than this may belong to a writer that is still at work.
constexpr auto StaleAfter = std::chrono::minutes(1);

// Removes the temporaries of this file that no writer holds any more: a writer keeps a lock
// on its temporary while it writes, and the lock goes with the process that held it.
void removeStaleTemporaries(const fs::path& folder, const std::string& prefix) {
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
        std::error_code timeError;
        const auto modified = entry->last_write_time(timeError);
        if (timeError || now - modified < StaleAfter) continue;
        const int descriptor =
            ::open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0) continue;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) ::unlink(entry->path().c_str());
        ::close(descriptor);
    }
}

} // namespace

std::string temporaryPrefixFor(std::string_view fileName) {
    // FNV-1a: a stable digest, the same in every run and every copy of the player.
    std::uint32_t digest = 2166136261U;
    for (const char character : fileName) {
        digest ^= static_cast<unsigned char>(character);
        digest *= 16777619U;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", digest);
    return "." + std::string(hex) + ".";
}

AtomicFileWriter::AtomicFileWriter(const std::string& nativePath) {
    if (const int refused = resolveForWriting(nativePath, path_); refused != 0) {
        error_ = refused;
        return;
    }
    const fs::path target(path_);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    folder_ = folder.string();
    const std::string prefix = temporaryPrefixFor(target.filename().string());
    removeStaleTemporaries(folder, prefix);
    // Created like any new file (the umask applies), under a name no one else uses.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        temporary_ = (folder / (prefix + std::to_string(random()) + ".tmp")).string();
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST) {
            error_ = errno;
            return;
        }
    }
    if (descriptor_ < 0) {
        error_ = EEXIST;
        return;
    }
    ::flock(descriptor_, LOCK_EX);
    // A replaced file keeps its permissions.
    struct stat existing {};
    if (::lstat(path_.c_str(), &existing) == 0) ::fchmod(descriptor_, existing.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

int AtomicFileWriter::write(std::string_view bytes, const ChunkWriter& writer) {
    if (error_ == 0 && descriptor_ >= 0) error_ = writeAll(descriptor_, bytes, writer);
    return error_;
}

int AtomicFileWriter::commit() {
    if (descriptor_ < 0) return error_ != 0 ? error_ : EBADF;
    if (error_ == 0 && ::fsync(descriptor_) != 0) error_ = errno;
    if (::close(descriptor_) != 0 && error_ == 0) error_ = errno;
    descriptor_ = -1;
    if (error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
        ::unlink(temporary_.c_str());
        return error_;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folderDescriptor = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return 0;
}

void AtomicFileWriter::discard() {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
    ::unlink(temporary_.c_str());
}

int writeFileAtomically(const std::string& nativePath, std::string_view bytes,
                        const ChunkWriter& writer) {
    AtomicFileWriter file(nativePath);
    if (file.write(bytes, writer) != 0) return file.error();
    return file.commit();
}

} // namespace tomelet
