#include "shell/HelpFile.h"

#include "engine/VariableStore.h"
#include "package/Package.h"
#include "package/PackageWriter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(HelpFileTest, HelpFileComesFromThePackageOrFromItsExpandedPath) {
    const testing::TemporaryFolder folder;
    const std::filesystem::path packageFile = folder / "help.pkg";
    {
        PackageWriter writer(packageFile);
        MemoryInputStream text("TITLE=Help\r\n");
        writer.addEntry({.name = "RUNTIME.PUB"}, text);
        MemoryInputStream help("help contents");
        writer.addEntry({.name = "manual.chm"}, help);
        writer.finish({});
    }
    Package package;
    ASSERT_EQ(package.OpenPackage(packageFile), 0);
    VariableStore variables;
    const std::filesystem::path onDisk = folder / "Docs" / "guide.pdf";
    std::filesystem::create_directories(onDisk.parent_path());
    testing::writeFile(onDisk, "guide");
    variables.SetVariable("Docs", (folder / "Docs").string());

    const std::optional<std::string> packaged = helpFilePath("manual.chm", variables, package);
    ASSERT_TRUE(packaged);
    EXPECT_EQ(testing::readFile(*packaged), "help contents");
    EXPECT_EQ(helpFilePath("[Docs]\\GUIDE.PDF", variables, package), onDisk.string());
    EXPECT_FALSE(helpFilePath("", variables, package));
    EXPECT_FALSE(helpFilePath("missing.chm", variables, package));
    EXPECT_FALSE(helpFilePath("[Docs]\\missing.pdf", variables, package));
    package.ClosePackage(true);
}

} // namespace
} // namespace tomelet
