/*
 * Runs whole scripts through the separate tomelet-script program and compares what it prints, so
 * the file commands are tested as a script would use them. Each test passes script lines to
 * runScript, which writes them to a temporary folder, runs the program there in a shell and
 * collects its output. The tests end by assigning [LastError] to the values they want to check, so
 * the printed output carries the results. When the program is not built, every test is skipped.
 */
#include "tests/support/TestFiles.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tomelet::testing {
namespace {

// File commands in scripts run by the script runner program, whose [PubDir] is the script's
// folder. A script reports by assigning [LastError], which the runner prints, one line each.
class FileScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runner is a separate build product; without it the tests are skipped rather than
        // failing.
        if (!std::filesystem::exists(runner))
            GTEST_SKIP() << "this build has no script runner (" << runner << ")";
    }

    std::string runScript(const std::vector<std::string>& lines) {
        std::string script;
        for (const std::string& line : lines)
            script += line + "\r\n";
        writeFile(folder / "script.txt", script);
        // Changing into the folder makes relative names resolve there. XDG_CONFIG_HOME points at a
        // subfolder so the runner's configuration stays inside the temporary folder, and 2>&1
        // merges error output into what is compared.
        const std::string command = "cd '" + folder.path().string() + "' && XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' '" + runner +
                                    "' script.txt 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        // If popen fails, the output is empty, so the comparison fails instead of the test
        // crashing.
        if (!pipe) return output;
        char buffer[4096];
        // Reads until fread returns 0, at end of output or on error.
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, count);
        ::pclose(pipe);
        return output;
    }

    const std::string runner = TOMELET_BINARY_DIR "/bin/tomelet-script";
    TemporaryFolder folder;
};

TEST_F(FileScriptTest, ALoopWritesAndReadsADataFileInThePublicationFolder) {
    const std::string output = runScript({
        R"(Loop "1" "3" "[i]")",
        R"(  FileWrite "C:\elsewhere\log.txt" "Append" "entry [i]")",
        R"(EndLoop)",
        R"(FileWrite "log.txt" "2" "a[#13][#10]b")",
        R"(FileLen "log.txt" "[n]")",
        R"(SetVar "[all]" "")",
        R"(Loop "1" "[n]" "[i]")",
        R"(  FileRead "log.txt" "[i]" "[line]")",
        R"(  SetVar "[all]" "[all]<[line]>")",
        R"(EndLoop)",
        R"(StrReplace "[all]" "[#13][#10]" "+" "[all]")",
        R"(SetVar "[LastError]" "[n] [all]")",
    });
    EXPECT_EQ(output, "3 <entry 1><a+b><entry 3>\n");
    EXPECT_EQ(readFile(folder / "log.txt"), "entry 1\r\na|b\r\nentry 3");
}

TEST_F(FileScriptTest, FailuresReachLastError) {
    writeFile(folder / "a.txt", "x");
    // Each failing command sets [LastError], and the runner prints it. With NOEXT, FileList gives
    // a.txt as "a".
    const std::string output = runScript({
        R"(FileRead "missing.txt" "1" "[x]")",
        R"(FileCopy "a.txt" "")",
        R"(FileList "[PubDir]a*.txt" "NOEXT" "[l]")",
        R"(SetVar "[LastError]" "[l]")",
    });
    EXPECT_EQ(output, "File not found!\nFile cannot be copied onto itself.\na\n");
}

// Names written the Windows way, with "\\" and another letter case than the files on disk.
TEST_F(FileScriptTest, ManagementAndNameCommandsOnWindowsNames) {
    writeFile(folder / "Docs" / "Report.TXT", "12345");
    // RemoveFolder fails because "new" still holds the copy, and its "||" prints as a blank line.
    // FileList takes two masks separated by "|" and lists the file with the case it has on disk.
    const std::string output = runScript({
        R"(FileExists "[PubDir]docs\report.txt" "[e]")",
        R"(FileSize "[PubDir]DOCS\Report.txt" "[s]")",
        R"(FolderExists "[PubDir]docs" "[f]")",
        R"(FileList "[PubDir]docs\*.txt|*.none" "NOEXT" "[l]")",
        R"(CreateFolder "[PubDir]new\deeper\")",
        R"(FileCopy "[PubDir]docs\report.txt" "[PubDir]NEW\deeper\")",
        R"(FileSize "[PubDir]new\deeper\REPORT.txt" "[c]")",
        R"(RemoveFolder "new")",
        R"(ChangeFileExt "C:\a.b\name" ".txt" "[x]")",
        R"(ExtractFileDrive "\\server\share\x.txt" "[d]")",
        R"(SetVar "[LastError]" "[e] [s] [f] [l] [c] [x] [d]")",
    });
    // The error display shows "|" as a line break.
    EXPECT_EQ(output, "\"new\"\n\nUnable to remove this folder.\n"
                      "True 5 True Report 5 C:\\a.b\\name.txt \\\\server\\share\n");
}

} // namespace
} // namespace tomelet::testing
