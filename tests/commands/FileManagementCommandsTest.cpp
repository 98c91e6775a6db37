/*
 * Exercises the file-management commands through the FileCommandTest fixture: files are placed in
 * a temporary publication folder with write or std::filesystem, and some tests also open a package
 * holding embedded entries. Each test dispatches a command with run, then checks the result
 * variable with value and the error text with lastError. Names are written the Windows way, with
 * backslashes and another letter case than on disk, and must still find the files. Names with the
 * embedded: prefix are looked up in the open package. Several tests also check that a refused or
 * failing command leaves its destination as it was.
 */
#include "tests/commands/FileTestFixture.h"

#include <sys/stat.h>

namespace tomelet::testing {
namespace {

using FileManagementTest = FileCommandTest;
namespace fs = std::filesystem;

// The cases show that matching ignores letter case and accepts either separator after [Dir], that
// a folder does not count as a file, and that embedded entry names also match regardless of case.
TEST_F(FileManagementTest, FileExistsOnDiskAndInThePackage) {
    write("here.txt", "x");
    write("Sub/Mixed.TXT", "x");
    fs::create_directory(path("folder"));
    // The tuple is (name, bytes, compressed), so this entry is stored compressed.
    openPackage({{"embedded:\\\\\\inside.png", "png", true}});
    // The cases append names straight after [Dir], so the folder text must already end with a
    // separator.
    variables.SetVariable("[Dir]", folder.folder());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"here.txt", "True"},
        {"missing.txt", "False"},
        {"folder", "False"},
        {"[Dir]sub\\mixed.txt", "True"},
        {"[Dir]SUB/MIXED.txt", "True"},
        {"embedded:\\\\\\inside.png", "True"},
        {"EMBEDDED:\\\\\\INSIDE.PNG", "True"},
        {"embedded:\\\\\\other.png", "False"},
    };
    for (const auto& [name, expected] : cases) {
        // "[e]" names the variable that receives the answer; value reads it back by the bare name
        // "e".
        run("FileExists", {name, "[e]"});
        EXPECT_EQ(value("e"), expected) << name;
    }
}

// In a test run, an embedded name is answered from the disk file the embedded file map points at.
// gone.png is never written, so its entry answers False even though it is mapped.
TEST_F(FileManagementTest, FileExistsInATestRunAsksForTheStandInFile) {
    write("stand-in.png", "png");
    PackageDirectory directory;
    directory.testRunMode = TestRunMode::TestRun;
    // The package is empty, so a True answer can only come from the mapped disk file.
    openPackage({}, directory);
    package.reader().setEmbeddedFileMap(EmbeddedFileMap::parse(
        "logo.png=" + path("stand-in.png").string() + "\xB6gone.png=" + path("gone.png").string()));
    run("FileExists", {"embedded:\\\\\\logo.png", "[e]"});
    EXPECT_EQ(value("e"), "True");
    run("FileExists", {"embedded:\\\\\\gone.png", "[e]"});
    EXPECT_EQ(value("e"), "False");
}

// Sizes are of the uncompressed bytes: 1000 for the compressed entry, and 6 for the stored one.
TEST_F(FileManagementTest, FileSizeOfFilesAndEntries) {
    write("ten.bin", "0123456789");
    openPackage({{"embedded:\\\\\\packed.txt", std::string(1000, 'p'), true},
                 {"embedded:\\\\\\stored.txt", "stored", false}});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ten.bin", "10"},
        {"embedded:\\\\\\packed.txt", "1000"},
        {"embedded:\\\\\\stored.txt", "6"},
    };
    for (const auto& [name, expected] : cases) {
        // A stale error set before each call shows that a successful FileSize clears LastError
        // rather than leaving it.
        variables.SetLastError("stale");
        run("FileSize", {name, "[s]"});
        EXPECT_EQ(value("s"), expected) << name;
        EXPECT_EQ(lastError(), "") << name;
    }
    // A missing file or entry leaves the result empty and sets "File not found!".
    for (const std::string name : {"missing.bin", "embedded:\\\\\\missing.txt"}) {
        run("FileSize", {name, "[s]"});
        EXPECT_EQ(value("s"), "") << name;
        EXPECT_EQ(lastError(), "File not found!") << name;
    }
}

// Surrounding spaces are trimmed ("  Data  " is True), and a trailing backslash and another letter
// case are accepted. An empty or all-space name is False, and a file is not a folder.
TEST_F(FileManagementTest, FolderExists) {
    fs::create_directory(path("Data"));
    write("file.txt", "x");
    variables.SetVariable("[Dir]", folder.folder());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Data", "True"}, {"  Data  ", "True"}, {"[Dir]data\\", "True"}, {"file.txt", "False"},
        {"", "False"},    {"   ", "False"},     {"missing", "False"},
    };
    for (const auto& [name, expected] : cases) {
        run("FolderExists", {name, "[e]"});
        EXPECT_EQ(value("e"), expected) << "'" << name << "'";
    }
}

// An empty destination counts as copying onto itself, and so does a destination that differs only
// in case. An empty source gives a different message.
TEST_F(FileManagementTest, FileCopyNamesAndRefusals) {
    write("a.txt", "source");
    fs::create_directory(path("backup"));
    variables.SetVariable("[Dir]", folder.folder());

    run("FileCopy", {"a.txt", ""});
    EXPECT_EQ(lastError(), "File cannot be copied onto itself.");
    run("FileCopy", {"a.txt", "[Dir]A.TXT"});
    EXPECT_EQ(lastError(), "File cannot be copied onto itself.");
    run("FileCopy", {"", "b.txt"});
    EXPECT_EQ(lastError(), "Cannot copy file.");
    // None of the refused copies touched the source.
    EXPECT_EQ(read("a.txt"), "source");

    run("FileCopy", {"a.txt", "b.txt"});
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(read("b.txt"), "source");

    // A destination ending in a separator is a folder, so the copy keeps the source name; "Backup"
    // finds the folder created as "backup".
    run("FileCopy", {"a.txt", "[Dir]Backup\\"});
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(read("backup/a.txt"), "source");

    // A missing source must not leave an empty destination file behind.
    run("FileCopy", {"missing.txt", "c.txt"});
    EXPECT_EQ(lastError(), "File not found!");
    EXPECT_FALSE(fs::exists(path("c.txt")));
}

// Windows refuses to replace a read-only file, even for an administrator (here: root); a copy
// of a read-only file is writable.
TEST_F(FileManagementTest, FileCopyKeepsAReadOnlyDestinationAndMakesWritableCopies) {
    write("a.txt", "new");
    write("b.txt", "old");
    // Leaving only owner_read makes b.txt read-only, so the copy must refuse to replace it.
    fs::permissions(path("b.txt"), fs::perms::owner_read);
    run("FileCopy", {"a.txt", "b.txt"});
    EXPECT_EQ(lastError(), "Access denied!");
    EXPECT_EQ(read("b.txt"), "old");

    fs::permissions(path("a.txt"), fs::perms::owner_read);
    run("FileCopy", {"a.txt", "c.txt"});
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(read("c.txt"), "new");
    // The copy of a read-only source must carry the owner write bit.
    EXPECT_NE(fs::status(path("c.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
}

// Both FileCopy and ExtractFile must refuse a destination that is a folder or a named pipe,
// keeping the folder's contents and leaving the pipe a FIFO.
TEST_F(FileManagementTest, CopiesOntoAFolderOrPipeFailAndKeepIt) {
    write("a.txt", "new");
    write("target/inside.txt", "kept");
    // mkfifo returns 0 on success; without the pipe the rest of the test would be meaningless, so
    // the test stops.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0666), 0);
    openPackage({{"embedded:\\\\\\notes.txt", "packed notes", true}});
    for (const std::string destination : {"target", "pipe"}) {
        // Clearing LastError before each command lets each expectation see only that command's
        // error.
        variables.SetLastError({});
        run("FileCopy", {"a.txt", destination});
        EXPECT_EQ(lastError(), "Access denied!") << destination;
        variables.SetLastError({});
        run("ExtractFile", {"notes.txt", destination});
        EXPECT_EQ(lastError(), "Access denied!") << destination;
    }
    EXPECT_EQ(read("target/inside.txt"), "kept");
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
}

// Copying onto a symbolic link writes through to its target while the link itself stays a link.
TEST_F(FileManagementTest, CopiesThroughALinkFillTheLinkedFile) {
    write("a.txt", "new");
    write("real.txt", "old");
    fs::create_symlink(path("real.txt"), path("link.txt"));
    run("FileCopy", {"a.txt", "link.txt"});
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(read("real.txt"), "new");
}

// A rename onto an existing name changes neither file and does not even touch LastError, which
// keeps "untouched".
TEST_F(FileManagementTest, FileRenameNeverReplacesAnotherFile) {
    write("old.txt", "old");
    write("taken.txt", "taken");
    variables.SetLastError("untouched");
    run("FileRename", {path("old.txt").string(), path("taken.txt").string()});
    EXPECT_EQ(read("old.txt"), "old");
    EXPECT_EQ(read("taken.txt"), "taken");
    EXPECT_EQ(lastError(), "untouched");

    // The source is given in another letter case and is still found and renamed.
    run("FileRename", {path("OLD.TXT").string(), path("new.txt").string()});
    EXPECT_FALSE(fs::exists(path("old.txt")));
    EXPECT_EQ(read("new.txt"), "old");
}

TEST_F(FileManagementTest, FileErase) {
    write("gone.txt", "x");
    run("FileErase", {"gone.txt"});
    EXPECT_EQ(lastError(), "");
    EXPECT_FALSE(fs::exists(path("gone.txt")));

    // The second erase finds nothing left.
    run("FileErase", {"gone.txt"});
    EXPECT_EQ(lastError(), "File not found!");

    fs::create_directory(path("folder"));
    // A folder is refused rather than erased.
    run("FileErase", {"folder"});
    EXPECT_EQ(lastError(), "Access denied!");
    EXPECT_TRUE(fs::is_directory(path("folder")));
}

// A single call creates every missing level. Creating an existing folder, even in another case,
// succeeds and clears a stale error.
TEST_F(FileManagementTest, CreateFolderMakesEveryMissingParent) {
    const std::string nested = folder.folder() + "one\\two\\three\\";
    run("CreateFolder", {nested});
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(fs::is_directory(path("one/two/three")));

    variables.SetLastError("stale");
    run("CreateFolder", {folder.folder() + "ONE\\two"});
    EXPECT_EQ(lastError(), "");

    write("file", "x");
    // The refused names are empty, all spaces, an existing file, and a path below a file; all four
    // give the same message.
    for (const std::string& name : {std::string(), std::string("  "), folder.folder() + "file",
                                    folder.folder() + "file\\below"}) {
        variables.SetLastError({});
        run("CreateFolder", {name});
        EXPECT_EQ(lastError(), "Invalid filename or directory!") << name;
    }
}

TEST_F(FileManagementTest, RemoveFolderRemovesOnlyAnEmptyOne) {
    fs::create_directory(path("empty"));
    write("full/file.txt", "x");
    run("RemoveFolder", {folder.folder() + "empty\\"});
    EXPECT_EQ(lastError(), "");
    EXPECT_FALSE(fs::exists(path("empty")));

    const std::string full = folder.folder() + "full";
    run("RemoveFolder", {full});
    // The error quotes the name as given and joins it to the message with "||", which the error
    // display shows as line breaks.
    EXPECT_EQ(lastError(), "\"" + full + "\"||Unable to remove this folder.");
    EXPECT_EQ(read("full/file.txt"), "x");
}

TEST_F(FileManagementTest, ExtractFileWritesTheEntryOut) {
    openPackage({{"embedded:\\\\\\notes.txt", "packed notes", true},
                 {"embedded:\\\\\\raw.txt", "raw", false}});
    variables.SetVariable("[Dir]", folder.folder());
    // A file-name argument without a drive finds the entry by its file name.
    run("ExtractFile", {"notes.txt", "copy.txt"});
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(read("copy.txt"), "packed notes");

    fs::create_directory(path("out"));
    run("ExtractFile", {"embedded:\\\\\\raw.txt", "[Dir]OUT\\"});
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(read("out/raw.txt"), "raw");

    // A missing entry and an empty name give different messages, and the failed extraction creates
    // no file.
    run("ExtractFile", {"embedded:\\\\\\missing.txt", "x.txt"});
    EXPECT_EQ(lastError(), "File does not exist.");
    EXPECT_FALSE(fs::exists(path("x.txt")));
    run("ExtractFile", {"", "x.txt"});
    EXPECT_EQ(lastError(), "File not found!");
}

// In a test run, ExtractFile copies the disk file the map names instead of reading the empty
// package.
TEST_F(FileManagementTest, ExtractFileInATestRunCopiesTheStandIn) {
    write("stand-in.txt", "from disk");
    PackageDirectory directory;
    directory.testRunMode = TestRunMode::TestRun;
    openPackage({}, directory);
    package.reader().setEmbeddedFileMap(
        EmbeddedFileMap::parse("notes.txt=" + path("stand-in.txt").string()));
    run("ExtractFile", {"embedded:\\\\\\notes.txt", "copy.txt"});
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(read("copy.txt"), "from disk");
}

} // namespace
} // namespace tomelet::testing
