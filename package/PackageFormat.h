#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// The package is found from the end of the file: "... entries | N | zlib(directory) | D |
// marker | tail". D is stored as (offset of the N field) - 213; the bias is fixed by
// existing packages and every writer must reproduce it.
inline constexpr std::string_view PackageMarker = "#n%B&e)";
inline constexpr std::int64_t DirectoryPositionBias = 213;
// The marker must start within this many bytes of the file's end (beyond the marker itself).
inline constexpr std::int64_t MarkerSearchLimit = 10000;

namespace EntryType {
inline constexpr std::uint8_t OrdinaryFile = 1;
inline constexpr std::uint8_t Picture = 3;
inline constexpr std::uint8_t Font = 6;
inline constexpr std::uint8_t Plugin = 10;
inline constexpr std::uint8_t PluginSupportFile = 11;
inline constexpr std::uint8_t PluginAlternative = 16;
} // namespace EntryType

// One entry of the package directory, as stored plus its run-time state.
struct LibRec {
    std::string directoryName; // as stored; never changes
    std::string currentName;   // the directory name until the entry is written out as a file
    std::uint8_t type = EntryType::OrdinaryFile;
    std::int32_t size = 0;       // inflated size; 0 or less: stored without compression
    std::int32_t offset = 0;     // absolute file offset of the data
    std::int32_t storedSize = 0; // bytes at offset
    std::int32_t imageWidth = 0; // pictures only
    std::int32_t imageHeight = 0;
    bool imageHasTransparency = false;
    bool extracted = false;

    bool isCompressed() const { return size > 0; }
    // The number of bytes a reader of the entry must deliver.
    std::int64_t dataSize() const { return isCompressed() ? size : storedSize; }
};

namespace PublicationKind {
inline constexpr std::uint8_t Application = 0;
inline constexpr std::uint8_t ScreenSaver = 1;
inline constexpr std::uint8_t TrayApplication = 2;
} // namespace PublicationKind

namespace TestRunMode {
inline constexpr std::uint8_t Normal = 0;
inline constexpr std::uint8_t SinglePage = 1;
inline constexpr std::uint8_t TestRun = 2;
// Stored only: a test run followed by a start page. Read back as TestRun + startPage.
inline constexpr std::uint8_t TestRunWithStartPage = 3;
} // namespace TestRunMode

// The start-up values the directory carries ahead of its entries.
struct PackageDirectory {
    std::int32_t reserved = 0;
    std::uint8_t testRunMode = TestRunMode::Normal;
    std::optional<std::int32_t> startPage; // only with testRunMode == testRun
    // Only in test runs: debugger folder, function-file folder, button-library folder, icon.
    std::array<std::string, 4> testRunTexts;
    std::uint8_t publicationKind = PublicationKind::Application;
    bool singleInstance = false;
    bool changeDisplay = false; // applications only
    std::int32_t displayWidth = 0;
    std::int32_t displayHeight = 0;
    std::uint8_t displayDepth = 0;
    std::string splashImage;
    std::uint8_t splashOptions = 0; // bit 0 progress bar, bit 1 frame
    std::string previewImage;       // screen savers only

    bool isTestRun() const { return testRunMode != TestRunMode::Normal; }
    bool operator==(const PackageDirectory&) const = default;
};

namespace SplashOption {
inline constexpr std::uint8_t ProgressBar = 1;
inline constexpr std::uint8_t Frame = 2;
} // namespace SplashOption

} // namespace tomelet
