/*
 * Checks writeFileAtomically, which returns 0 on success. A file with a 249-character name can be
 * written twice and leaves no other entry beside it. A rewrite removes old temporaries of the same
 * file unless they are recent or locked. Writing through a symbolic link replaces the target's
 * contents while the link stays a link. Temporaries are named by temporaryPrefixFor the file name,
 * followed by a number and .tmp.
 */
#include "platform/AtomicFile.h"

#include "tests/support/TestFiles.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;

void writeText(const fs::path& path, const std::string& text) {
    // Binary mode keeps the text unchanged, byte for byte.
    std::ofstream(path, std::ios::binary) << text;
}

std::size_t entriesIn(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFileTest, TheLongestLegalNameIsRewrittenNotOnlyCreated) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / std::string(249, 'n');
    ASSERT_EQ(writeFileAtomically(file.string(), "first"), 0);
    ASSERT_EQ(writeFileAtomically(file.string(), "second"), 0);
    EXPECT_EQ(readFile(file), "second");
    // A single entry means the second write left no temporary behind.
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(AtomicFileTest, ARewriteRemovesTheTemporariesADeadWriterLeftOfThatFileOnly) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "data.txt";
    writeText(file, "old");
    const std::string prefix = temporaryPrefixFor("data.txt");
    const fs::path stale = folder.path() / (prefix + "1.tmp");
    const fs::path recent = folder.path() / (prefix + "2.tmp");
    const fs::path held = folder.path() / (prefix + "3.tmp");
    const fs::path other = folder.path() / (temporaryPrefixFor("other.txt") + "4.tmp");
    for (const fs::path& leftover : {stale, recent, held, other})
        writeText(leftover, "x");
    // Backdating three of the four leftovers means age alone would remove them. Only its lock
    // keeps held, and only its different prefix keeps other.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& old : {stale, held, other})
        fs::last_write_time(old, anHourAgo);
    // A writer still at work holds a lock on its temporary.
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    ASSERT_EQ(writeFileAtomically(file.string(), "new"), 0);
    ::close(holder);

    EXPECT_EQ(readFile(file), "new");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(recent)) << "a writer may still be at work on it";
    EXPECT_TRUE(fs::exists(held)) << "its writer holds it";
    EXPECT_TRUE(fs::exists(other)) << "it belongs to another file";
}

TEST(AtomicFileTest, ALinkIsFollowedAndStaysALink) {
    TemporaryFolder folder;
    const fs::path target = folder.path() / "target.txt";
    const fs::path link = folder.path() / "link.txt";
    writeText(target, "old");
    fs::create_symlink(target, link);
    ASSERT_EQ(writeFileAtomically(link.string(), "new"), 0);
    // The link itself is not replaced by a regular file, and reading through either path shows the
    // new text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(readFile(link), "new");
}

} // namespace
} // namespace tomelet
