#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tomelet {

// How much a download leaves free on the file system it writes to, so that a server that
// sends without end cannot fill the user's disk: 5% of the file system, at most 256 MiB.
constexpr std::uint64_t LargestDiskFloor = std::uint64_t(256) << 20;
std::uint64_t diskFloor(std::uint64_t totalBytes);

struct DiskSpace {
    std::uint64_t total = 0;
    // What an ordinary user may still write.
    std::uint64_t available = 0;
};

// The file system that holds `folder`; nothing when it cannot be asked.
std::optional<DiskSpace> diskSpaceOf(const std::string& folder);

// The [LastError] text for a download stopped at the floor.
std::string diskFloorMessage(const std::string& file, std::uint64_t floorBytes);

} // namespace tomelet
