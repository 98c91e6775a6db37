/*
 * Exercises the line commands FileRead, FileLen, FileWrite, FileInsLine and FileDelLine, plus
 * FileToVar and FileCopy, through the FileCommandTest fixture, which writes files into a temporary
 * folder, runs a named command with its arguments, and reads back files, variables and LastError.
 * Most tests are tables of cases run in a loop, and each case rewrites its file first so that one
 * case cannot leak into the next. The expectations fix how CR, LF and CR LF count as line ends,
 * how an edit leaves the bytes of other lines as they were, and which error text each failure
 * sets. One test builds FileLineCommands directly with a write function that fails partway, to
 * check that a failed rewrite keeps the old file.
 */
#include "commands/FileLineCommands.h"

#include "tests/commands/FileTestFixture.h"
#include "tests/support/OtherUser.h"

#include <cerrno>
#include <sys/stat.h>

namespace tomelet::testing {
namespace {

using FileLineTest = FileCommandTest;

// One FileRead case: the file content, the line argument as text, and the value the target
// variable must hold afterwards.
struct ReadCase {
    std::string content;
    std::string line;
    std::string expected;
};

TEST_F(FileLineTest, ReadsTheLineAskedForWhateverTheLineEnds) {
    const std::vector<ReadCase> cases = {
        {"one\r\ntwo\r\nthree", "1", "one"},
        {"one\r\ntwo\r\nthree", "3", "three"},
        {"one\r\ntwo\r\nthree", "4", ""},
        {"one\r\ntwo\r\n", "3", ""},
        {"one\ntwo\rthree\r\nfour", "2", "two"},
        {"one\ntwo\rthree\r\nfour", "4", "four"},
        {"one\n\rtwo", "2", ""},
        {"one\n\rtwo", "3", "two"},
        {"", "1", ""},
        {"a|b\r\nc", "1", "a\r\nb"},
        {"one\r\ntwo", "0", "one\r\ntwo"},
        {"one\r\ntwo", "-3", "one\r\ntwo"},
        {"one\r\ntwo", "all", "one\r\ntwo"},
        {"a|b", "ALL", "a|b"},
    };
    for (const ReadCase& test : cases) {
        write("list.txt", test.content);
        // Presetting "stale" proves that an out-of-range read clears the variable rather than
        // leaving its old value.
        variables.SetVariable("[x]", "stale");
        run("FileRead", {"list.txt", test.line, "[x]"});
        EXPECT_EQ(value("x"), test.expected) << test.content << " line " << test.line;
        EXPECT_EQ(lastError(), "");
    }
}

TEST_F(FileLineTest, LineEndsSplitAcrossReadBuffersCountOnce) {
    // A CR as the last byte of one buffer and its LF as the first of the next.
    std::string content(64 * 1024 - 1, 'a');
    content += "\r\nsecond\r\nthird";
    write("long.txt", content);
    run("FileRead", {"long.txt", "2", "[x]"});
    EXPECT_EQ(value("x"), "second");
    run("FileRead", {"long.txt", "3", "[x]"});
    EXPECT_EQ(value("x"), "third");
    run("FileLen", {"long.txt", "[n]"});
    EXPECT_EQ(value("n"), "3");
}

// The sequence goes forward (1, 2, 4), back (to 2), past the end (6, beyond the five lines, reads
// empty) and back again (3). Reading on from an earlier position must therefore agree with a read
// that starts from the top.
TEST_F(FileLineTest, ReadingOnFromTheLastLineGivesWhatAFreshReadGives) {
    write("list.txt", "l1\r\nl2\nl3\rl4\r\nl5");
    const std::vector<std::pair<std::string, std::string>> sequence = {
        {"1", "l1"}, {"2", "l2"}, {"4", "l4"}, {"2", "l2"}, {"5", "l5"}, {"6", ""}, {"3", "l3"}};
    for (const auto& [line, expected] : sequence) {
        run("FileRead", {"list.txt", line, "[x]"});
        EXPECT_EQ(value("x"), expected) << "line " << line;
    }
}

TEST_F(FileLineTest, AFileChangedBetweenReadsIsReadAgain) {
    write("list.txt", "aa\r\nbb\r\ncc");
    run("FileRead", {"list.txt", "1", "[x]"});
    // Same size and the same file, so only the change time tells that line 2 moved.
    const auto firstWrite = std::filesystem::last_write_time(path("list.txt"));
    write("list.txt", "a\r\nbbb\r\ncc");
    // Two writes within one clock tick of the file system would share their time.
    std::filesystem::last_write_time(path("list.txt"), firstWrite + std::chrono::seconds(1));
    run("FileRead", {"list.txt", "2", "[x]"});
    EXPECT_EQ(value("x"), "bbb");

    run("FileWrite", {"list.txt", "3", "new"});
    run("FileRead", {"list.txt", "3", "[x]"});
    EXPECT_EQ(value("x"), "new");
}

// An absolute Windows-style path written literally, with no variable in it, is reduced to its file
// name and looked up in the fixture's folder, so the copy in "data/" is never read.
TEST_F(FileLineTest, ADataFileWithoutVariablesLosesItsFolder) {
    write("list.txt", "in the publication folder");
    write("data/list.txt", "elsewhere");
    run("FileRead", {"C:\\data\\list.txt", "1", "[x]"});
    EXPECT_EQ(value("x"), "in the publication folder");
}

// The file is created as "Sub/Data.txt" but named here with backslashes and other letter case.
// Both spellings read it, and Append adds CR LF and "third" to that same file instead of creating
// a second file beside it.
TEST_F(FileLineTest, BackslashesAndOtherLetterCaseFindTheFile) {
    write("Sub/Data.txt", "first\r\nsecond");
    variables.SetVariable("[Dir]", folder.folder());
    for (const std::string name : {"[Dir]sub\\DATA.TXT", "[Dir]SUB/data.txt"}) {
        variables.SetVariable("[x]", "");
        run("FileRead", {name, "2", "[x]"});
        EXPECT_EQ(value("x"), "second") << name;
        EXPECT_EQ(lastError(), "");
    }
    run("FileWrite", {"[Dir]SUB\\DATA.txt", "Append", "third"});
    EXPECT_EQ(read("Sub/Data.txt"), "first\r\nsecond\r\nthird");
}

// A missing file sets "File not found!" and clears the target, while a directory opened as a file
// sets "Access denied!".
TEST_F(FileLineTest, ReadFailuresReportTheFileError) {
    variables.SetVariable("[x]", "stale");
    run("FileRead", {"missing.txt", "1", "[x]"});
    EXPECT_EQ(lastError(), "File not found!");
    EXPECT_EQ(value("x"), "");

    std::filesystem::create_directory(path("folder.txt"));
    run("FileRead", {"folder.txt", "ALL", "[x]"});
    EXPECT_EQ(lastError(), "Access denied!");

    // FileToVar given a full path through [Dir] reports the same missing-file text as FileRead.
    variables.SetVariable("[Dir]", folder.folder());
    run("FileToVar", {"[Dir]missing.bin", "[x]"});
    EXPECT_EQ(lastError(), "File not found!");

    // A device that never ends is refused rather than read until memory runs out.
    variables.SetVariable("[Device]", "/dev/zero");
    // Both a single line and ALL are refused. Clearing LastError before each run keeps the second
    // check from passing on the first run's message.
    for (const std::string line : {"1", "ALL"}) {
        variables.SetLastError({});
        run("FileRead", {"[Device]", line, "[x]"});
        EXPECT_EQ(lastError(), "Access denied!") << line;
    }
    // FileLen reports 0 lines for the endless device, the same value it gives a missing file.
    run("FileLen", {"[Device]", "[n]"});
    EXPECT_EQ(value("n"), "0");
    variables.SetLastError({});
    run("FileToVar", {"[Device]", "[x]"});
    EXPECT_EQ(lastError(), "Access denied!");
}

// A final line end does not open an extra line ("a\r\n" is 1). A file holding only line ends
// counts one line per end ("\r\n" is 1, "\n\n" is 2), and the empty middle line of
// "a\r\n\r\nb\r\n" makes 3. An empty or missing file counts 0.
TEST_F(FileLineTest, CountsLines) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "0"},       {"a", "1"},       {"a\r\n", "1"},          {"\r\n", "1"},
        {"a\r\nb", "2"}, {"a\nb\rc", "3"}, {"a\r\n\r\nb\r\n", "3"}, {"\n\n", "2"},
    };
    for (const auto& [content, count] : cases) {
        write("f.txt", content);
        run("FileLen", {"f.txt", "[n]"});
        EXPECT_EQ(value("n"), count) << content;
    }
    run("FileLen", {"missing.txt", "[n]"});
    EXPECT_EQ(value("n"), "0");
}

// One edit case: the command, the file before the edit (or none), the line argument, the text
// (passed only to FileWrite), and the exact bytes expected afterwards.
struct EditCase {
    std::string command;
    std::optional<std::string> before; // none: the file does not exist
    std::string line;
    std::string text;
    std::string after;
};

TEST_F(FileLineTest, EditsLinesAndKeepsTheBytesOfTheOthers) {
    const std::vector<EditCase> cases = {
        {"FileWrite", std::nullopt, "1", "x", "x"},
        {"FileWrite", std::nullopt, "3", "x", "\r\n\r\nx"},
        {"FileWrite", "a\r\nb", "5", "x", "a\r\nb\r\n\r\n\r\nx"},
        {"FileWrite", "a\r\nb\r\n", "4", "x", "a\r\nb\r\n\r\nx"},
        {"FileWrite", "a\nb\nc", "2", "X", "a\nX\nc"},
        {"FileWrite", "a\r\nb\r\n", "1", "X", "X\r\nb\r\n"},
        {"FileWrite", "a\r\nb", "2", "x\r\ny", "a\r\nx|y"},
        {"FileWrite", "a\r\nb", "2", "x\ny\rz", "a\r\nx|y|z"},
        {"FileWrite", "a", "Append", "x", "a\r\nx"},
        {"FileWrite", "a\r\n", "append", "x", "a\r\nx"},
        {"FileWrite", "a\n", "0", "x", "a\n\r\nx"},
        {"FileWrite", "", "0", "x", "x"},
        {"FileWrite", std::nullopt, "Append", "x", "x"},
        {"FileWrite", "a\r\nb", "ALL", "p|q", "p\r\nq"},
        {"FileWrite", "a\r\nb", "-1", "", ""},
        {"FileInsLine", "a\r\nb", "1", "", "\r\na\r\nb"},
        {"FileInsLine", "a\r\nb", "2", "", "a\r\n\r\nb"},
        {"FileInsLine", "a\r\nb", "3", "", "a\r\nb\r\n\r\n"},
        {"FileInsLine", "a\r\nb", "5", "", "a\r\nb\r\n\r\n\r\n\r\n"},
        {"FileInsLine", "a\nb\n", "2", "", "a\n\r\nb\n"},
        {"FileInsLine", "a\r\nb", "0", "", "a\r\nb"},
        {"FileDelLine", "a\r\nb\r\nc", "9", "", "a\r\nb\r\nc"},
        {"FileDelLine", "a\r\nb\r\nc", "1", "", "b\r\nc"},
        {"FileDelLine", "a\r\nb\r\nc", "3", "", "a\r\nb"},
        {"FileDelLine", "a\nb\r\n", "2", "", "a\r\n"},
        {"FileDelLine", "only", "1", "", ""},
        {"FileDelLine", "a\r\nb", "-1", "", "a\r\nb"},
        // An empty line after a lone CR must not join it into one CR LF.
        {"FileWrite", "a\rb\nc", "2", "", "a\r\r\nc"},
        {"FileDelLine", "a\rb\n\nc", "2", "", "a\r\r\nc"},
        {"FileDelLine", "a\r\rb\n", "3", "", "a\r\r\n"},
    };
    for (const EditCase& test : cases) {
        std::filesystem::remove(path("f.txt"));
        if (test.before) write("f.txt", *test.before);
        // Presetting "stale" makes the final check prove that each successful edit clears
        // LastError.
        variables.SetLastError("stale");
        if (test.command == "FileWrite")
            run(test.command, {"f.txt", test.line, test.text});
        else
            run(test.command, {"f.txt", test.line});
        EXPECT_EQ(read("f.txt"), test.after)
            << test.command << " " << test.before.value_or("(missing)") << " line " << test.line;
        EXPECT_EQ(lastError(), "");
    }
}

// A value given as "![v]" is written as it stands, so its CR LF lands in the file as a real line
// break and is not turned into a pipe.
TEST_F(FileLineTest, ALiteralTextKeepsItsLineBreaks) {
    write("f.txt", "a");
    variables.SetVariable("[v]", "x\r\ny");
    run("FileWrite", {"f.txt", "1", "![v]"});
    EXPECT_EQ(read("f.txt"), "x\r\ny");
}

TEST_F(FileLineTest, ATextWithLineBreaksComesBackFromItsLine) {
    run("FileWrite", {"f.txt", "2", "a[#13][#10]b"});
    EXPECT_EQ(read("f.txt"), "\r\na|b");
    run("FileRead", {"f.txt", "2", "[x]"});
    EXPECT_EQ(value("x"), "a\r\nb");
}

// Values with quotes, brackets shaped like variable names, outer spaces and high bytes are written
// through [v], one per line. Each must read back byte for byte, and FileLen must count exactly one
// line per value, so nothing is escaped into extra or split lines.
TEST_F(FileLineTest, DataFileValuesWithQuotesAndBracketsComeBackUnchanged) {
    const std::vector<std::string> values = {"say \"hi\" to [Name]", "]x[ [#91]", "  padded  ",
                                             "\xB6 \xE9"};
    for (std::size_t index = 0; index < values.size(); ++index) {
        variables.SetVariable("[v]", values[index]);
        run("FileWrite", {"data.txt", std::to_string(index + 1), "[v]"});
    }
    for (std::size_t index = 0; index < values.size(); ++index) {
        run("FileRead", {"data.txt", std::to_string(index + 1), "[r]"});
        EXPECT_EQ(value("r"), values[index]);
    }
    run("FileLen", {"data.txt", "[n]"});
    EXPECT_EQ(value("n"), std::to_string(values.size()));
}

// A directory used as the target is refused in every mode, and the file inside it survives, so no
// mode removes or replaces the directory.
TEST_F(FileLineTest, AFolderInTheWayIsRefusedAndKept) {
    std::filesystem::create_directory(path("target"));
    write("target/inside.txt", "kept");
    for (const std::string line : {"1", "Append", "ALL"}) {
        variables.SetLastError({});
        run("FileWrite", {"target", line, "x"});
        EXPECT_EQ(lastError(), "Access denied!") << line;
    }
    EXPECT_EQ(read("target/inside.txt"), "kept");
}

// A read-only file stays as it is even for a user whom permissions never stop (root), and a
// pipe is neither written into nor replaced by a plain file.
TEST_F(FileLineTest, ReadOnlyFilesAndPipesAreRefusedAndKept) {
    write("locked.txt", "a\r\nb");
    std::filesystem::permissions(path("locked.txt"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read);
    // ASSERT stops the test if the named pipe cannot be made, since every check on "pipe" depends
    // on it.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0666), 0);
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"FileWrite", "1"},   {"FileWrite", "Append"}, {"FileWrite", "ALL"},
        {"FileInsLine", "1"}, {"FileDelLine", "1"},
    };
    // All five edits are tried on both targets. LastError is cleared before each one so that an
    // earlier message cannot satisfy the check.
    for (const std::string target : {"locked.txt", "pipe"}) {
        for (const auto& [command, line] : edits) {
            variables.SetLastError({});
            if (command == "FileWrite")
                run(command, {target, line, "x"});
            else
                run(command, {target, line});
            EXPECT_EQ(lastError(), "Access denied!") << target << " " << command << " " << line;
        }
    }
    EXPECT_EQ(read("locked.txt"), "a\r\nb");
    // The pipe must still be a pipe, not a regular file put in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));
}

TEST_F(FileLineTest, ARewriteThroughALinkChangesTheLinkedFile) {
    write("real.txt", "a\r\nb");
    std::filesystem::create_symlink(path("real.txt"), path("link.txt"));
    run("FileWrite", {"link.txt", "2", "x"});
    run("FileInsLine", {"link.txt", "1"});
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.txt")));
    EXPECT_EQ(read("real.txt"), "\r\na\r\nx");
}

// A folder that does not exist yields the path error rather than "File not found!".
TEST_F(FileLineTest, AMissingFolderIsAPathError) {
    variables.SetVariable("[Dir]", folder.folder() + "no/such/");
    run("FileWrite", {"[Dir]f.txt", "1", "x"});
    EXPECT_EQ(lastError(), "Invalid filename or directory!");
}

TEST_F(FileLineTest, AFarLineIsRefusedBeforeMemoryRunsOut) {
    write("f.txt", "a");
    run("FileWrite", {"f.txt", "2000000000", "x"});
    EXPECT_EQ(lastError(), "Not enough memory!");
    EXPECT_EQ(read("f.txt"), "a");
}

// The port name is recognised in either letter case. All three edits report "File not found!", and
// the folder stays empty, so no command falls back to creating a file named after the port.
TEST_F(FileLineTest, AMissingPortFailsForEveryLineCommandWithoutCreatingAFile) {
    // No test machine has a parallel port at /dev/lp3.
    run("FileWrite", {"LPT4", "0", "Hello"});
    EXPECT_EQ(lastError(), "File not found!");
    for (const std::string command : {"FileInsLine", "FileDelLine"}) {
        variables.SetLastError({});
        run(command, {"lpt4", "1"});
        EXPECT_EQ(lastError(), "File not found!") << command;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(FileLineTest, FileToVarTakesEveryByte) {
    // The explicit length of 8 keeps the NUL byte in the string. FileToVar must return all 8 bytes
    // (CR LF, NUL, pipe, high byte) unchanged.
    const std::string bytes("a\r\nb\0c|\xFF", 8);
    write("blob.bin", bytes);
    variables.SetVariable("[Dir]", folder.folder());
    run("FileToVar", {"[Dir]blob.bin", "[x]"});
    EXPECT_EQ(value("x"), bytes);
    EXPECT_EQ(lastError(), "");
}

// When a package entry and a disk file share a name, FileToVar takes the package's content.
TEST_F(FileLineTest, FileToVarPrefersThePackageEntry) {
    write("notes.txt", "from disk");
    openPackage({{"notes.txt", "from the package", true}});
    run("FileToVar", {"notes.txt", "[x]"});
    EXPECT_EQ(value("x"), "from the package");
}

// A rewrite whose writing fails: the disk fills up halfway.
TEST(FileLineRewriteTest, AFailedRewriteLeavesTheOldFileWhole) {
    TemporaryFolder folder;
    const std::string file = (folder / "f.txt").string();
    const std::string before = "one\r\ntwo\r\nthree";
    writeFile(file, before);
    // The write function given to FileLineCommands writes only the first two bytes of any chunk
    // longer than two, then fails with ENOSPC. Every rewrite therefore breaks off after a partial
    // write.
    FileLineCommands commands([](int descriptor, const char* bytes, std::size_t count) {
        if (count > 2) {
            ::write(descriptor, bytes, 2);
            errno = ENOSPC;
            return ssize_t{-1};
        }
        return ::write(descriptor, bytes, count);
    });
    VariableStore variables;
    DirectCommandCall call(variables);
    const ActionRec record{};
    using Command = void (FileLineCommands::*)(CommandCall&);
    const std::vector<std::pair<Command, std::string>> edits = {
        {&FileLineCommands::FileWrite, "2"},
        {&FileLineCommands::FileWrite, "ALL"},
        {&FileLineCommands::FileInsLine, "1"},
        {&FileLineCommands::FileDelLine, "1"},
    };
    for (const auto& [command, line] : edits) {
        variables.SetLastError({});
        // The member-function pointer is copied into the lambda so that each command runs through
        // DirectCommandCall with the same three values.
        call.run([&, command = command](CommandCall& c) { (commands.*command)(c); }, record,
                 {file, line, "replacement"});
        // ENOSPC surfaces as "The disk is full!", and the file still holds its earlier bytes byte
        // for byte.
        EXPECT_EQ(variables.LookupVariable("LastError"), "The disk is full!") << line;
        EXPECT_EQ(readFile(file), before) << line;
    }
    // Only f.txt is left in the folder, so a failed rewrite leaves no other file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A shared folder like /tmp, where another user planted links named like the files a
// publication writes: no line, whole file or copy goes through them into the user's files.
TEST_F(FileLineTest, NoWriteFollowsALinkAnotherUserPlantedInASharedFolder) {
    // The test is skipped when otherUser() yields nothing, which the message ties to not running
    // as root.
    const std::optional<OtherUser> other = otherUser();
    if (!other) GTEST_SKIP() << "only root can act as another user here";
    const std::filesystem::path shared = path("shared");
    std::filesystem::create_directory(shared);
    // Mode 01777 makes the folder writable by everyone with the sticky bit set, the same mode /tmp
    // has.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    write("victim.txt", "the user's own\r\n");
    write("source.txt", "copied");
    for (const char* name : {"line.txt", "whole.txt", "copy.txt", "missing.txt"}) {
        // Three links point at victim.txt, while "missing.txt" points at a file that does not
        // exist yet. lchown then hands the link itself, not its target, to the other user.
        const std::filesystem::path link = shared / name;
        std::filesystem::create_symlink(std::string(name) == std::string("missing.txt")
                                            ? path("created-through-link.txt")
                                            : path("victim.txt"),
                                        link);
        ASSERT_EQ(::lchown(link.c_str(), other->uid, other->gid), 0);
    }
    struct Case {
        const char* command;
        std::vector<std::string> values;
    };
    // A data file named through a variable keeps its folder.
    variables.SetVariable("[Shared]", shared.string() + "/");
    const std::vector<Case> cases = {
        {"FileWrite", {"[Shared]line.txt", "Append", "planted"}},
        {"FileWrite", {"[Shared]line.txt", "2", "planted"}},
        {"FileWrite", {"[Shared]whole.txt", "All", "planted"}},
        {"FileWrite", {"[Shared]missing.txt", "Append", "planted"}},
        {"FileCopy", {path("source.txt").string(), (shared / "copy.txt").string()}},
    };
    // Each write or copy must set some error, and the checks after the loop confirm that nothing
    // reached or created the link targets.
    for (const Case& c : cases) {
        variables.SetVariable("[LastError]", "");
        if (c.values.size() == 3)
            run(c.command, {c.values[0], c.values[1], c.values[2]});
        else
            run(c.command, {c.values[0], c.values[1]});
        EXPECT_NE(lastError(), "") << c.command << " " << c.values[0];
    }
    EXPECT_EQ(read("victim.txt"), "the user's own\r\n");
    EXPECT_FALSE(std::filesystem::exists(path("created-through-link.txt")));
}

} // namespace
} // namespace tomelet::testing
