// The libraries a standalone program carries: found as the system's loader finds them, all
// that the programs need through each other, and none of the system's own.

#include "standalone/LibraryClosure.h"

#include "standalone/BundleFormat.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

const fs::path Libraries = "/usr/lib/x86_64-linux-gnu";

TEST(LibraryClosureTest, FindsWhatTheLibrariesNeedThroughEachOther) {
    const std::map<std::string, fs::path> closure =
        libraryClosure({Libraries / "libpulse.so.0"}, loaderSearchFolders(), isSystemLibrary);
    // libpulse needs its common part, which lies in the folder its own run path names, and
    // that needs the D-Bus library: found through both.
    ASSERT_TRUE(closure.contains("libpulsecommon-16.1.so"));
    EXPECT_EQ(closure.at("libpulsecommon-16.1.so"),
              Libraries / "pulseaudio" / "libpulsecommon-16.1.so");
    EXPECT_TRUE(closure.contains("libdbus-1.so.3"));
    EXPECT_FALSE(closure.contains("libc.so.6"));
    EXPECT_FALSE(closure.contains("libpulse.so.0")) << "the programs themselves are not listed";
}

TEST(LibraryClosureTest, ALibraryThatIsNowhereIsNamed) {
    testing::TemporaryFolder empty;
    try {
        libraryClosure({Libraries / "libpulse.so.0"}, {empty.path()}, isSystemLibrary);
        ADD_FAILURE() << "found";
    } catch (const BundleError& failure) {
        EXPECT_NE(std::string(failure.what()).find("is in none of the loader's folders"),
                  std::string::npos)
            << failure.what();
    }
    testing::writeFile(empty / "text.so", "not a library");
    EXPECT_THROW(libraryClosure({empty / "text.so"}, loaderSearchFolders(), isSystemLibrary),
                 BundleError);
}

TEST(LibraryClosureTest, TheLoadersFoldersComeFromItsConfiguration) {
    testing::TemporaryFolder folder;
    testing::writeFile(folder / "ld.so.conf",
                       "# comment\ninclude ld.so.conf.d/*.conf\n/opt/first\n");
    testing::writeFile(folder / "ld.so.conf.d" / "a.conf", "  /opt/included  # why\n");
    const std::vector<fs::path> folders = loaderSearchFolders(folder / "ld.so.conf");
    ASSERT_GE(folders.size(), 3U);
    EXPECT_EQ(folders[0], "/opt/included");
    EXPECT_EQ(folders[1], "/opt/first");
    EXPECT_NE(std::find(folders.begin(), folders.end(), Libraries), folders.end());
}

TEST(LibraryClosureTest, TheSystemKeepsItsCLibraryAndDrivers) {
    const struct {
        const char* name;
        bool system;
    } cases[] = {
        {"libc.so.6", true},
        {"ld-linux-x86-64.so.2", true},
        {"libm.so.6", true},
        {"libGLX_mesa.so.0", true},
        {"libnvidia-glcore.so.525", true},
        {"libgbm.so.1", false},
        {"libdrm.so.2", false},
        {"libGLX.so.0", false},
        {"libEGL.so.1", false},
        {"libX11.so.6", false},
        {"libQt6Core.so.6", false},
        {"libstdc++.so.6", false},
        {"libcrypt.so.1", false},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(isSystemLibrary(testCase.name), testCase.system) << testCase.name;
}

} // namespace
} // namespace tomelet
