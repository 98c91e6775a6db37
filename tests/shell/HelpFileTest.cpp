/*
 * Checks that helpFilePath finds a help file in two places. A name stored in the opened package
 * comes back as a path that reads the packaged bytes. A name with a bracketed variable expands
 * through the VariableStore to a file on disk. Empty names and names found in neither place give
 * no value.
 */
#include "shell/HelpFile.h"

#include "engine/VariableStore.h"
#include "package/Package.h"
#include "tests/package/PackageFixture.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(HelpFileTest, HelpFileComesFromThePackageOrFromItsExpandedPath) {
    const testing::TemporaryFolder folder;
    const std::filesystem::path packageFile = folder / "help.pkg";
    testing::writePackage(packageFile, {testing::stored("RUNTIME.PUB", "TITLE=Help\r\n"),
                                        testing::stored("manual.chm", "help contents")});
    Package package;
    ASSERT_TRUE(testing::succeeded(package.OpenPackage(packageFile)));
    VariableStore variables;
    const std::filesystem::path onDisk = folder / "Docs" / "guide.pdf";
    std::filesystem::create_directories(onDisk.parent_path());
    testing::writeFile(onDisk, "guide");
    variables.SetVariable("Docs", (folder / "Docs").string());

    const std::optional<std::string> packaged = helpFilePath("manual.chm", variables, package);
    ASSERT_TRUE(packaged);
    EXPECT_EQ(testing::readFile(*packaged), "help contents");
    // The request spells GUIDE.PDF in capitals behind a backslash, yet the result must equal the
    // on-disk path exactly, with its lower-case name.
    EXPECT_EQ(helpFilePath("[Docs]\\GUIDE.PDF", variables, package), onDisk.string());
    EXPECT_FALSE(helpFilePath("", variables, package));
    EXPECT_FALSE(helpFilePath("missing.chm", variables, package));
    EXPECT_FALSE(helpFilePath("[Docs]\\missing.pdf", variables, package));
    package.ClosePackage(true);
}

} // namespace
} // namespace tomelet
