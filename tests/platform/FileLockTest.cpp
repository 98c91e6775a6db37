#include "platform/FileLock.h"

#include "tests/support/TestFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;

// Two writers of a file that does not exist yet: the second waits for the first to create
// it, then reads what the first wrote instead of creating the file afresh over it.
TEST(FileLockTest, SecondCreatorWaitsForTheFirstsFile) {
    TemporaryFolder folder;
    const std::string path = (folder / "new.txt").string();
    std::optional<FileLock> first(std::in_place, path);
    ASSERT_TRUE(first->held());
    std::thread creator([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(path, std::ios::binary) << "first";
        first.reset();
    });
    {
        const FileLock second(path);
        EXPECT_TRUE(second.held());
        EXPECT_EQ(readFile(path), "first");
    }
    creator.join();
}

TEST(FileLockTest, CreatorThatWroteNothingLetsTheNextCreate) {
    TemporaryFolder folder;
    const std::string path = (folder / "new.txt").string();
    std::optional<FileLock> first(std::in_place, path);
    std::thread creator([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first.reset();
    });
    const FileLock second(path);
    EXPECT_TRUE(second.held());
    EXPECT_FALSE(fs::exists(path));
    creator.join();
}

TEST(FileLockTest, AFileInAFolderThatIsMissingIsLeftToTheWritersOwnError) {
    TemporaryFolder folder;
    const FileLock lock((folder / "missing" / "new.txt").string());
    EXPECT_TRUE(lock.held());
}

} // namespace
} // namespace tomelet
