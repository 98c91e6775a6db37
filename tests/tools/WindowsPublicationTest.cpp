// Publications made for Windows: the player tells a Windows program that carries one from any
// other, the desktop's opener plays the first and hands the others on, and the packer turns one
// into a Linux player executable. The Windows programs are stand-ins made here: an MZ/PE header
// with a package appended by the project's packer.

#include "BuildFolders.h"
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/ShellCommand.h"

#include <fstream>
#include <sys/stat.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::key;
using testing::playerBinary;
using testing::ProcessOutput;
using testing::quoted;
using testing::readFile;
using testing::run;
using testing::writeFile;

const fs::path binaries = fs::path(TOMELET_BINARY_DIR) / "bin";
const fs::path opener = fs::path(TOMELET_SOURCE_DIR) / "packaging" / "tomelet-open-windows-program";

// The start of a Windows program: the DOS header whose e_lfanew points at the PE signature
// and a COFF header for i386, then some code bytes.
std::string windowsProgram() {
    std::string bytes(0x80, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = 0x40;
    bytes.replace(0x40, 6, std::string("PE\0\0\x4c\x01", 6));
    return bytes + std::string(512, '\x90');
}

class WindowsPublicationTest : public testing::PlayerProcessTest {
protected:
    WindowsPublicationTest() { writeFile(plainProgram_, windowsProgram()); }

    // The stand-in Windows program with a package appended: the publication text and
    // `entries`.
    fs::path windowsPublication(const std::string& name, const std::string& text,
                                const std::vector<testing::PackageFileSpec>& entries = {}) {
        const fs::path path = folder_ / name;
        PackageWriter writer(path, plainProgram_);
        MemoryInputStream publication(text);
        writer.addEntry({.name = "RUNTIME.PUB"}, publication);
        for (const testing::PackageFileSpec& entry : entries) {
            MemoryInputStream data(entry.data);
            writer.addEntry({.name = entry.name, .type = entry.type}, data);
        }
        writer.finish({});
        return path;
    }

    int isPublication(const fs::path& file) {
        return run(quoted(playerBinary) + " --is-publication " + quoted(file), folder_.path())
            .exitCode;
    }

    // The opener with a desktop whose only application folders are the test's, and no display.
    ProcessOutput open(const fs::path& file, const std::string& environment = {}) {
        return run(
            "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + quoted(folder_ / "home-data") +
                " XDG_DATA_DIRS=" + quoted(folder_ / "system-data") +
                " XDG_CONFIG_HOME=" + quoted(folder_ / "config") + " PATH=" + quoted(binaries) +
                ":/usr/bin:/bin " + environment + " " + quoted(opener) + " " + quoted(file),
            folder_.path());
    }

    const fs::path plainProgram_ = folder_ / "Plain.exe";
};

TEST_F(WindowsPublicationTest, ThePlayerSaysByItsExitStatusWhetherAFileCarriesAPublication) {
    const std::string text = "TITLE=Old\r\nNEWPAGE=One\r\n";
    const fs::path old = windowsPublication("Old.exe", text);
    const fs::path bare = testing::writeBarePackage(folder_ / "old.tomelet", text, {});
    // A package whose directory is damaged: the end of its compressed directory, just ahead
    // of the directory's position and the marker, is flipped.
    std::string damagedBytes = readFile(old);
    for (std::size_t at = damagedBytes.size() - 25; at < damagedBytes.size() - 11; ++at)
        damagedBytes[at] = static_cast<char>(~damagedBytes[at]);
    writeFile(folder_ / "Damaged.exe", damagedBytes);
    writeFile(folder_ / "empty.exe", "");
    fs::create_directory(folder_ / "Folder.exe");

    const struct {
        fs::path file;
        int status;
    } cases[] = {
        {old, 0},
        {bare, 0},
        {plainProgram_, 1},
        {folder_ / "Damaged.exe", 1},
        {folder_ / "empty.exe", 1},
        {folder_ / "Missing.exe", 2},
        {folder_ / "Folder.exe", 2},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.file.string());
        EXPECT_EQ(isPublication(testCase.file), testCase.status);
    }

    const ProcessOutput answer =
        run(quoted(playerBinary) + " --is-publication " + quoted(old), folder_.path());
    EXPECT_EQ(answer.standardOutput + answer.standardError, "");
}

TEST_F(WindowsPublicationTest, TheOpenerPlaysAPublicationAndHandsOtherProgramsToTheirHandler) {
    const fs::path old = windowsPublication(
        "Old.exe", "TITLE=Old\r\n" + key("STARTUPACTION", "SetVar \"[AppExitCode]\" \"7\"") +
                       "NEWPAGE=One\r\n");
    const ProcessOutput played =
        open(old, "QT_QPA_PLATFORM=offscreen TOMELET_EXIT_AFTER_START=1 timeout -k 5 60");
    EXPECT_EQ(played.exitCode, 7) << played.standardError;

    // No program for Windows programs: the user is told, nothing runs.
    const ProcessOutput nobody = open(plainProgram_);
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_NE(nobody.standardError.find("is a Windows program without a publication, and no "
                                        "program to run Windows programs is installed"),
              std::string::npos)
        << nobody.standardError;

    // A Wine stand-in that records what it was given, declared for one of the types; the
    // player's own entry for the same types is passed over.
    const fs::path record = folder_ / "wine-record.txt";
    const fs::path wine = folder_ / "wine";
    writeFile(wine,
              "#!/bin/sh\nfor word in \"$@\"; do echo \"$word\"; done > " + quoted(record) + "\n");
    fs::permissions(wine, fs::perms::owner_all);
    writeFile(folder_ / "system-data" / "applications" / "tomelet-windows-publication.desktop",
              readFile(fs::path(TOMELET_SOURCE_DIR) / "packaging" /
                       "tomelet-windows-publication.desktop"));
    writeFile(folder_ / "system-data" / "applications" / "wine.desktop",
              "[Desktop Entry]\nType=Application\nName=Wine\nExec=" + wine.string() +
                  " start /unix %f\nMimeType=application/x-ms-dos-executable;"
                  "application/x-msi;\nNoDisplay=true\n");
    const fs::path spaced = folder_ / "My Setup $(true).exe";
    fs::copy_file(plainProgram_, spaced);
    const ProcessOutput handed = open(spaced);
    EXPECT_EQ(handed.exitCode, 0) << handed.standardError;
    EXPECT_EQ(readFile(record), "start\n/unix\n" + spaced.string() + "\n");

    // A publication never goes to Wine, whatever the desktop prefers.
    fs::remove(record);
    EXPECT_EQ(
        open(old, "QT_QPA_PLATFORM=offscreen TOMELET_EXIT_AFTER_START=1 timeout -k 5 60").exitCode,
        7);
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(WindowsPublicationTest, ConvertWritesALinuxPlayerWithTheSamePackageAndReportsWhatFails) {
    const std::string text =
        "TITLE=Old\r\n" + key("STARTUPACTION", "SetVar \"[AppExitCode]\" \"5\"") +
        "NEWPAGE=One\r\nOBJECTTYPE=3\r\nNAME=Go\r\nX=1\r\nY=1\r\nW=20\r\nH=10\r\n" +
        key("OBJACTION", "PlaySoundFile \"gone.wav\" \"\"");
    const fs::path old =
        windowsPublication("Old.exe", text,
                           {{"C:\\Dev\\Charts.DLL", "MZ windows code", EntryType::Plugin},
                            {"embedded:\\\\\\notes.txt", "notes"}});
    const fs::path converted = folder_ / "Publication";

    const testing::ShellCommandOutcome outcome =
        testing::runShellCommand(quoted(binaries / "tomelet-pack") + " --convert " + quoted(old) +
                                 " -o " + quoted(converted) + " 2>&1");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("player executable, 3 entries"), std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("what will not work here (tomelet --check):\n"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("plug-in Charts.DLL: a Windows library; no Linux build"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("file gone.wav: neither among the publication's files"),
              std::string::npos)
        << outcome.output;

    const std::string launcher = readFile(binaries / "tomelet-launcher");
    EXPECT_EQ(readFile(converted).substr(0, launcher.size()), launcher);
    struct stat status {};
    ASSERT_EQ(::stat(converted.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755U);
    // The same kind and entries, in the same order: the listing without the file's name and
    // size.
    const auto listing = [](const fs::path& file) {
        const std::string listed =
            testing::shellOutput(quoted(binaries / "tomelet-pack") + " --list " + quoted(file));
        const std::size_t kind = listed.find(": ");
        const std::size_t size = listed.find(" entries, ");
        const std::size_t entries = listed.find('\n');
        if (kind == std::string::npos || size == std::string::npos || entries == std::string::npos)
            return "unreadable: " + listed;
        return listed.substr(kind, size - kind) + listed.substr(entries);
    };
    EXPECT_EQ(listing(converted), listing(old));
    EXPECT_NE(listing(old).find("C:\\Dev\\Charts.DLL"), std::string::npos) << listing(old);
    EXPECT_EQ(isPublication(converted), 0);
    // It plays on its own: a converted publication is a packed player.
    const ProcessOutput played = run(testing::headless() + quoted(converted), folder_.path());
    EXPECT_EQ(played.exitCode, 5) << played.standardError;

    // A file that carries no publication is refused with the packer's reason.
    const testing::ShellCommandOutcome refused = testing::runShellCommand(
        quoted(binaries / "tomelet-pack") + " --convert " + quoted(plainProgram_) + " -o " +
        quoted(folder_ / "Nothing") + " 2>&1");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output.rfind("tomelet-pack: ", 0), 0U) << refused.output;
    EXPECT_FALSE(fs::exists(folder_ / "Nothing"));
}

} // namespace
} // namespace tomelet
