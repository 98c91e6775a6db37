/*
 * Checks the ELF readers against the system shell and copies of it built in a temporary folder.
 * The needed-library list must name libc. Damaged or non-ELF inputs must give no value. The extent
 * must stop at the ELF file's own last byte even with bytes appended. Run-path folders must come
 * back resolved.
 */
#include "platform/ElfNeededLibraries.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

TEST(ElfNeededLibrariesTest, ReadsTheLibrariesOfAProgram) {
    const std::optional<std::vector<std::string>> needed = elfNeededLibraries("/bin/sh");
    ASSERT_TRUE(needed.has_value());
    EXPECT_NE(std::find(needed->begin(), needed->end(), "libc.so.6"), needed->end());
}

// Bad or cut files are refused, never read past their end.
TEST(ElfNeededLibrariesTest, RefusesWhatIsNoReadableElfFile) {
    testing::TemporaryFolder folder;
    const std::string shell = testing::readFile("/bin/sh");
    std::string farSections = shell;
    // e_shoff far past the end.
    for (int byte = 0; byte < 8; ++byte)
        farSections[0x28 + byte] = byte == 6 ? '\x7f' : '\0';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "#!/bin/sh\necho hello\n"},
        {"cut header", shell.substr(0, 40)},
        {"cut sections", shell.substr(0, shell.size() / 2)},
        {"sections far away", farSections},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testing::writeFile(folder / testCase.name, testCase.bytes);
        EXPECT_FALSE(elfNeededLibraries(folder / testCase.name).has_value());
    }
    // A missing path and a folder are refused the same way as bad contents.
    EXPECT_FALSE(elfNeededLibraries(folder / "missing").has_value());
    EXPECT_FALSE(elfNeededLibraries(folder.path()).has_value());
}

// What follows the ELF file's own bytes was appended: the extent ends where the file did.
TEST(ElfNeededLibrariesTest, TellsWhereTheProgramEndsAndWhatIsAppended) {
    testing::TemporaryFolder folder;
    const std::string shell = testing::readFile("/bin/sh");
    testing::writeFile(folder / "program", shell + "appended package");
    EXPECT_EQ(elfFileExtent("/bin/sh"), shell.size());
    EXPECT_EQ(elfFileExtent(folder / "program"), shell.size());
    testing::writeFile(folder / "cut", shell.substr(0, shell.size() - 100));
    // Dropping the last 100 bytes leaves the file shorter than the extent it describes, so no
    // extent is given.
    EXPECT_FALSE(elfFileExtent(folder / "cut").has_value());
    testing::writeFile(folder / "text", "#!/bin/sh\n");
    EXPECT_FALSE(elfFileExtent(folder / "text").has_value());
}

TEST(ElfNeededLibrariesTest, ReadsTheRunPathWithItsOrigin) {
    // The run path is resolved against the library's own folder, so the expected entry is an
    // absolute folder beside it.
    const std::vector<fs::path> folders =
        elfLibraryFolders("/usr/lib/x86_64-linux-gnu/libpulse.so.0");
    EXPECT_NE(
        std::find(folders.begin(), folders.end(), fs::path("/usr/lib/x86_64-linux-gnu/pulseaudio")),
        folders.end());
    // A program with no run path and a missing file both give an empty list, not an error.
    EXPECT_TRUE(elfLibraryFolders("/bin/sh").empty());
    EXPECT_TRUE(elfLibraryFolders("/nonexistent").empty());
}

} // namespace
} // namespace tomelet
