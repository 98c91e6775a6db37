/*
 * Checks where the Windows, system and documents folders fall on Linux. The Windows and System32
 * folders sit on drive C, taken from TOMELET_DRIVE_C, and are created when missing. The documents
 * folder is read from user-dirs.dirs text in the configuration folder.
 */
#include "platform/Paths.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tomelet {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

TEST(SpecialFoldersTest, WindowsAndSystemFoldersAreDriveCFoldersMadeWhenMissing) {
    const TemporaryFolder drive;
    const ScopedEnvironment driveC("TOMELET_DRIVE_C", drive.path().string());
    // Each folder comes back ending in '/', and asking for the system folder leaves
    // Windows/System32 on disk.
    EXPECT_EQ(windowsFolder(), drive.folder() + "Windows/");
    EXPECT_EQ(systemFolder(), drive.folder() + "Windows/System32/");
    EXPECT_TRUE(std::filesystem::is_directory(drive / "Windows/System32"));

    // An existing folder of another letter case is the one Windows would have used.
    const TemporaryFolder other;
    std::filesystem::create_directories(other / "WINDOWS/system32");
    const ScopedEnvironment otherC("TOMELET_DRIVE_C", other.path().string());
    EXPECT_EQ(systemFolder(), other.folder() + "WINDOWS/system32/");
}

// When drive C is a plain file the folders cannot be made, and both come back as empty text.
TEST(SpecialFoldersTest, WindowsFolderIsEmptyWhenItCannotBeMade) {
    const TemporaryFolder drive;
    writeFile(drive / "file", "not a folder");
    const ScopedEnvironment driveC("TOMELET_DRIVE_C", (drive / "file").string());
    EXPECT_EQ(windowsFolder(), "");
    EXPECT_EQ(systemFolder(), "");
}

// The value must be quoted and be either absolute or "$HOME/" plus a name. The last matching line
// wins even when it is unusable, and leading spaces and CRLF endings are allowed. A longer key,
// "$HOME" alone, "$HOMEWORK" or a further '$' give nullopt.
TEST(SpecialFoldersTest, DocumentsFolderFromTheUserDirsText) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/u/Documents/"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\r\n"
         "  XDG_DOCUMENTS_DIR=\"$HOME/My Files/\"\r\n",
         "/home/u/My Files/"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"", "/srv/docs/"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/u/b/"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=bare\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/$(id)\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR_OLD=\"$HOME/old\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, folder] : cases)
        EXPECT_EQ(userDirsFolder(text, "XDG_DOCUMENTS_DIR", "/home/u"), folder) << text;
}

// With no user-dirs.dirs in XDG_CONFIG_HOME there is no documents folder. Once the file is
// written, $HOME expands to the environment's HOME.
TEST(SpecialFoldersTest, DocumentsFolderReadsTheConfigurationFolder) {
    const TemporaryFolder config;
    const ScopedEnvironment home("HOME", "/home/u");
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path().string());
    EXPECT_EQ(documentsFolder(), std::nullopt);
    writeFile(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(documentsFolder(), "/home/u/Dokumente/");
}

} // namespace
} // namespace tomelet
