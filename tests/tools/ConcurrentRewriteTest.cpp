// Two copies of the player editing one data file at the same time: every edit of both must
// be in the file afterwards, each line whole.

#include "BuildFolders.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;

// The script runner built next to the tests. runTogether wraps its path in single quotes for the
// shell.
const fs::path scriptRunner = fs::path(TOMELET_BINARY_DIR) / "bin" / "tomelet-script";
// The number of edits each copy makes. Both tests expect 2 × 300 + 1 = 601 lines: every edit plus
// the starting line.
constexpr int EditsPerCopy = 300;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // Drops the CR that a CR LF ending leaves behind, so "start\r\n" yields "start".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Runs the two scripts as two processes at once and waits for both.
void runTogether(const fs::path& folder, const std::string& first, const std::string& second) {
    std::ofstream(folder / "first.script") << first;
    std::ofstream(folder / "second.script") << second;
    const std::string runner = "'" + scriptRunner.string() + "' ";
    // Both runners start in the background inside one subshell, and wait holds the command until
    // both have ended.
    const std::string command = "cd '" + folder.string() + "' && (" + runner + "first.script & " +
                                runner + "second.script & wait)";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// Repeats a command EditsPerCopy times with [i] as the counter. After any turn that leaves
// [LastError] set, it shows an alert box with the error.
std::string loopOf(const std::string& line) {
    return "Loop \"1\" \"" + std::to_string(EditsPerCopy) + "\" \"[i]\"\n  " + line +
           "\n  If \"[LastError]\" \"<>\" \"\"\n    AlertBox \"failed\" \"[LastError]\"\n  "
           "EndIf\nEndLoop\n";
}

TEST(ConcurrentRewriteTest, TwoCopiesInsertingLinesLoseNone) {
    TemporaryFolder folder;
    const fs::path data = folder.path() / "data.txt";
    std::ofstream(data, std::ios::binary) << "start\r\n";
    const std::string insert = loopOf("FileInsLine \"" + data.string() + "\" \"1\"");
    runTogether(folder.path(), insert, insert);
    const std::vector<std::string> lines = linesOf(readFile(data));
    ASSERT_EQ(lines.size(), std::size_t(2 * EditsPerCopy + 1));
    EXPECT_EQ(lines.back(), "start");
}

TEST(ConcurrentRewriteTest, TwoCopiesAppendingKeepEveryLineWhole) {
    TemporaryFolder folder;
    const fs::path data = folder.path() / "log.txt";
    std::ofstream(data, std::ios::binary) << "start";
    const auto append = [&](const std::string& copy) {
        return loopOf("FileWrite \"" + data.string() + "\" \"0\" \"" + copy + "[i]\"");
    };
    runTogether(folder.path(), append("a"), append("b"));
    const std::vector<std::string> lines = linesOf(readFile(data));
    ASSERT_EQ(lines.size(), std::size_t(2 * EditsPerCopy + 1));
    // Each line must be the original start or a copy letter followed by a loop number, such as
    // "a17". A line that another write cut into or merged with would not match.
    const std::regex whole("start|[ab][0-9]+");
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

} // namespace
} // namespace tomelet
