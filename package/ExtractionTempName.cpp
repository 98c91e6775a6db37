/*
 * Builds temp file names from a packed DOS date-time stamp plus an attempt counter, and creates
 * the first such file that does not yet exist in a folder.
 */
#include "package/ExtractionTempName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace tomelet {
namespace {

constexpr std::uint32_t TempNameBias = 1000033037;
// Enough for every file a run extracts within the same two seconds; a bound, so a folder
// full of such names cannot keep the loop going.
constexpr std::uint32_t AttemptLimit = 1u << 16;

} // namespace

std::uint32_t packedDosDateTime(const std::tm& local) {
    const auto field = [](int value) { return static_cast<std::uint32_t>(value); };
    // Fields are or-ed into place: the time 02:30:45 packs as (2 << 11) | (30 << 5) | 22, which is
    // 5078.
    const std::uint32_t date =
        (field(local.tm_year - 80) << 9) | (field(local.tm_mon + 1) << 5) | field(local.tm_mday);
    const std::uint32_t time =
        (field(local.tm_hour) << 11) | (field(local.tm_min) << 5) | field(local.tm_sec / 2);
    return (date << 16) | (time & 0xFFFF);
}

std::uint32_t currentPackedDosDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return packedDosDateTime(local);
}

std::string tempFileName(std::uint32_t stamp, std::uint32_t attempt, std::string_view extension) {
    char digits[9];
    // The unsigned sum wraps modulo 2^32, so the name always has exactly eight digits and fits the
    // nine-byte buffer with its terminator.
    std::snprintf(digits, sizeof digits, "%08X", stamp + TempNameBias + attempt);
    std::string name(digits);
    if (!extension.empty()) {
        name += '.';
        name += extension;
    }
    return name;
}

std::optional<CreatedFile> createTempFile(const std::string& folder, std::string_view extension,
                                          std::uint32_t stamp, mode_t mode) {
    for (std::uint32_t attempt = 0; attempt < AttemptLimit; ++attempt) {
        std::string path = folder + tempFileName(stamp, attempt, extension);
        // With O_EXCL, open fails with EEXIST on any existing name, links included, instead of
        // opening it; O_CLOEXEC keeps the descriptor out of child processes.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) return CreatedFile{descriptor, std::move(path)};
        // Only a taken name moves on to the next attempt; any other error ends the search.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tomelet
