#pragma once

#include "package/ExtractionTempName.h"
#include "package/Package.h"
#include "tests/package/PackageFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tomelet::testing {

inline bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// The package lives in its own folder; entries go to a separate extraction folder.
class ExtractionFixture : public ::testing::Test {
protected:
    void open(const std::vector<FixtureEntry>& entries, const PackageDirectory& directory = {}) {
        std::filesystem::create_directories(packageFolder_);
        writePackage(packagePath_, entries, directory);
        ASSERT_TRUE(succeeded(package_.OpenPackage(packagePath_)));
        useOptions(4);
    }

    // Temp folder bits, with TMPDIR pointing at the test's extraction folder.
    void useOptions(int options) {
        extractor_.chooseExtractionFolder(options, {});
        ASSERT_EQ(extractor_.extractionFolder(), extraction_.folder());
    }

    // Runs `write`, retrying when the two-second clock of temp names moved meanwhile, and
    // returns the stamp it ran under.
    template <typename Write> std::uint32_t underOneStamp(Write write) {
        for (;;) {
            const std::uint32_t stamp = currentPackedDosDateTime();
            write(stamp);
            if (currentPackedDosDateTime() == stamp) return stamp;
        }
    }

    TemporaryFolder root_;
    TemporaryFolder extraction_;
    ScopedEnvironment temp_{"TMPDIR", extraction_.path().string()};
    std::filesystem::path packageFolder_ = root_ / "publication";
    std::filesystem::path packagePath_ = packageFolder_ / "Show.exe";
    Package package_;
    PackageReader& reader_ = package_.reader();
    PackageExtractor& extractor_ = package_.extractor();
};

} // namespace tomelet::testing
