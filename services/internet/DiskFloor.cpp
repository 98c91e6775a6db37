/*
 * Works out the free space a download must leave, asks a file system for its size and free space,
 * and words the message for a stopped download.
 */
#include "services/internet/DiskFloor.h"

#include <algorithm>
#include <sys/statvfs.h>

namespace tomelet {

std::uint64_t diskFloor(std::uint64_t totalBytes) {
    // A 1 GiB file system gives about 51 MiB; from about 5 GiB up the floor stays at 256 MiB.
    return std::min(totalBytes / 20, LargestDiskFloor);
}

std::optional<DiskSpace> diskSpaceOf(const std::string& folder) {
    struct statvfs info {};
    // An empty folder means the working folder.
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return std::nullopt;
    return DiskSpace{std::uint64_t(info.f_blocks) * info.f_frsize,
                     std::uint64_t(info.f_bavail) * info.f_frsize};
}

std::string diskFloorMessage(const std::string& file, std::uint64_t floorBytes) {
    // Rounded up to whole kilobytes, shown in MB from 10 MiB on: 3000 bytes gives "3 KB", 256 MiB
    // gives "256 MB".
    const std::uint64_t kilobytes = (floorBytes + 1023) / 1024;
    const std::string amount = kilobytes >= 10 * 1024
                                   ? std::to_string((kilobytes + 1023) / 1024) + " MB"
                                   : std::to_string(kilobytes) + " KB";
    return "The download to " + file + " was stopped: it would leave less than " + amount +
           " free on the disk that holds it.";
}

} // namespace tomelet
