#pragma once

#include "package/ExtractionTempName.h"
#include "package/Package.h"
#include "tests/package/PackageFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tomelet::testing {

// A folder whose path the player chooses, used as the tests use a TemporaryFolder.
class FolderAt {
public:
    explicit FolderAt(std::filesystem::path path) : path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::string folder() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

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

    // Temp folder bits, with TMPDIR pointing at the test's folder: the user's private folder
    // in it.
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
    TemporaryFolder sharedTemp_;
    ScopedEnvironment temp_{"TMPDIR", sharedTemp_.path().string()};
    FolderAt extraction_{sharedTemp_ / ("tomelet-" + std::to_string(::geteuid()))};
    std::filesystem::path packageFolder_ = root_ / "publication";
    std::filesystem::path packagePath_ = packageFolder_ / "Show.exe";
    Package package_;
    PackageReader& reader_ = package_.reader();
    PackageExtractor& extractor_ = package_.extractor();
};

} // namespace tomelet::testing
