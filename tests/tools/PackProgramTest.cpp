/*
 * Runs the built tomelet-pack program through the shell on a two-file publication folder. It
 * checks that the packed file begins with the launcher binary and that --list shows both entries.
 * It also checks that --extract writes the files, and that a second extract into the same folder
 * fails with exit code 1.
 */
#include "BuildFolders.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

const fs::path binaries = fs::path(TOMELET_BINARY_DIR) / "bin";

testing::ShellCommandOutcome pack(const std::string& arguments) {
    // Sends standard error into the same output so messages can be searched there; the program
    // path is single-quoted for the shell.
    return testing::runShellCommand("'" + (binaries / "tomelet-pack").string() + "' " + arguments +
                                    " 2>&1");
}

TEST(PackProgramTest, PacksTheLauncherAndListsAndExtractsIt) {
    testing::TemporaryFolder temporary;
    testing::writeFile(temporary / "publication" / "RUNTIME.PUB", "TITLE=Small\r\nNEWPAGE=One\r\n");
    testing::writeFile(temporary / "publication" / "notes" / "read me.txt", "notes");
    const std::string folder = "'" + (temporary / "publication").string() + "'";
    const std::string packed = "'" + (temporary / "Small").string() + "'";

    ASSERT_EQ(pack(folder + " -o " + packed).exitCode, 0);
    const std::string launcher = testing::readFile(binaries / "tomelet-launcher");
    const std::string program = testing::readFile(temporary / "Small");
    // The packed program must start with a byte-for-byte copy of tomelet-launcher, with the
    // publication after it.
    EXPECT_EQ(program.substr(0, launcher.size()), launcher);
    // The launcher, which also unpacks standalone publications, not the player.
    EXPECT_LT(program.size(), fs::file_size(binaries / "tomelet.stripped") / 2);

    const testing::ShellCommandOutcome listed = pack("--list " + packed);
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    // The 2 entries are RUNTIME.PUB and the notes file, which is listed with a backslash between
    // folder and name.
    EXPECT_NE(listed.output.find("2 entries"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("notes\\read me.txt"), std::string::npos) << listed.output;

    const std::string target = "'" + (temporary / "out").string() + "'";
    EXPECT_EQ(pack("--extract " + packed + " " + target).exitCode, 0);
    EXPECT_EQ(testing::readFile(temporary / "out" / "notes" / "read me.txt"), "notes");
    // Extracting into the same folder again is refused with exit code 1 and a message that starts
    // with the program's name.
    const testing::ShellCommandOutcome again = pack("--extract " + packed + " " + target);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.output.find("tomelet-pack: "), std::string::npos) << again.output;
    EXPECT_NE(again.output.find("exists already"), std::string::npos) << again.output;
}

} // namespace
} // namespace tomelet
