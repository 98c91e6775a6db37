/*
 * Checks how Windows-form publication paths map to host paths and back, and where the per-user
 * folders are found. Drive letters resolve through TOMELET_DRIVE_<letter> variables, with Z as the
 * host root and other letters placed under the data folder. The temp, config and data folders come
 * from TMPDIR and the XDG variables.
 */
#include "platform/Paths.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

struct NativePathCase {
    std::string_view publicationPath;
    std::string_view nativePath;
};

// Both separators become '/', and repeated ones collapse, including a UNC path's leading pair. A
// drive with nothing after its colon still joins its root. The empty D override is ignored, so D
// falls under the data folder's tomelet/drives with its letter lowercased, and "1:" is no drive at
// all. Single high bytes become UTF-8: 0xE9 gives é and 0x80 gives the euro sign.
TEST(NativePathTest, PublicationPathsBecomeNativePaths) {
    const ScopedEnvironment driveC("TOMELET_DRIVE_C", "/srv/c");
    const ScopedEnvironment driveZ("TOMELET_DRIVE_Z", std::nullopt);
    const ScopedEnvironment driveD("TOMELET_DRIVE_D", "");
    const ScopedEnvironment data("XDG_DATA_HOME", "/home/u/share");
    const NativePathCase cases[] = {
        {"C:\\Data\\x.txt", "/srv/c/Data/x.txt"},
        {"c:/Data//x.txt", "/srv/c/Data/x.txt"},
        {"C:\\\\Data\\", "/srv/c/Data/"},
        {"C:", "/srv/c/"},
        {"C:relative.txt", "/srv/c/relative.txt"},
        {"Z:\\home\\u\\a.txt", "/home/u/a.txt"},
        // An empty override counts as unset.
        {"d:\\x", "/home/u/share/tomelet/drives/d/x"},
        {"E:\\", "/home/u/share/tomelet/drives/e/"},
        {"data\\sub\\", "data/sub/"},
        {"\\data\\a.txt", "/data/a.txt"},
        {"/home/u/pub/a.txt", "/home/u/pub/a.txt"},
        {"\\\\server\\share\\x", "/server/share/x"},
        {"caf\xE9\\\x80.txt", "caf\u00e9/\u20AC.txt"},
        {"1:\\x", "1:/x"},
        {"", ""},
    };
    for (const NativePathCase& c : cases)
        EXPECT_EQ(toNativePath(c.publicationPath), c.nativePath) << c.publicationPath;
}

// Either letter case gives the same root, which always ends in '/'. A non-letter gives empty text.
TEST(NativePathTest, DriveRootsEndWithTheSeparator) {
    const ScopedEnvironment driveC("TOMELET_DRIVE_C", "/srv/c");
    const ScopedEnvironment data("XDG_DATA_HOME", "/home/u/share");
    EXPECT_EQ(driveRoot('c'), "/srv/c/");
    EXPECT_EQ(driveRoot('C'), "/srv/c/");
    EXPECT_EQ(driveRoot('z'), "/");
    EXPECT_EQ(driveRoot('Q'), "/home/u/share/tomelet/drives/q/");
    EXPECT_EQ(driveRoot('1'), "");
}

// The reverse mapping turns UTF-8 back into single bytes, and a character with no single-byte form
// becomes '?'.
TEST(NativePathTest, NativePathsBecomePublicationStrings) {
    EXPECT_EQ(toPublicationPath("/tmp/caf\u00e9/\u20AC.txt"), "/tmp/caf\xE9/\x80.txt");
    EXPECT_EQ(toPublicationPath("/tmp/\u03a9"), "/tmp/?");
}

TEST(NativePathTest, TempFolderFromTmpdirOrTmp) {
    {
        const ScopedEnvironment tmpdir("TMPDIR", "/var/tmp/me");
        EXPECT_EQ(tempFolder(), "/var/tmp/me/");
    }
    {
        const ScopedEnvironment tmpdir("TMPDIR", std::nullopt);
        EXPECT_EQ(tempFolder(), "/tmp/");
    }
}

// Relative XDG values are ignored, and HOME's .config or .local/share is used instead. Every
// folder ends in '/'.
TEST(NativePathTest, ConfigAndDataFoldersFollowXdgAndIgnoreRelativeValues) {
    const ScopedEnvironment home("HOME", "/home/u");
    {
        const ScopedEnvironment config("XDG_CONFIG_HOME", "/home/u/cfg/");
        const ScopedEnvironment data("XDG_DATA_HOME", "/home/u/dat");
        EXPECT_EQ(configFolder(), "/home/u/cfg/");
        EXPECT_EQ(dataFolder(), "/home/u/dat/");
    }
    {
        const ScopedEnvironment config("XDG_CONFIG_HOME", "relative/cfg");
        const ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(configFolder(), "/home/u/.config/");
        EXPECT_EQ(dataFolder(), "/home/u/.local/share/");
    }
}

// The name becomes one folder: '/', '\' and control bytes turn into '_', ".." gives "___", empty
// text gives "_", and high bytes become UTF-8.
TEST(NativePathTest, PublicationDataFolderIsASingleSafeName) {
    const ScopedEnvironment data("XDG_DATA_HOME", "/d");
    EXPECT_EQ(publicationDataFolder("My Tour"), "/d/tomelet/My Tour/");
    EXPECT_EQ(publicationDataFolder("a/b\\c\x01"), "/d/tomelet/a_b_c_/");
    EXPECT_EQ(publicationDataFolder("Caf\xE9"), "/d/tomelet/Caf\u00e9/");
    EXPECT_EQ(publicationDataFolder(".."), "/d/tomelet/___/");
    EXPECT_EQ(publicationDataFolder(""), "/d/tomelet/_/");
}

} // namespace
} // namespace tomelet
