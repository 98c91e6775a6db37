// tomelet --trace FILE: what an author reads back after a play.

#include "tests/shell/PlayerProcessFixture.h"

#include <algorithm>
#include <sstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
using testing::headless;
using testing::key;
using testing::playerBinary;
using testing::ProcessOutput;
using testing::quoted;
using testing::readFile;
using testing::run;
using TracePlayerTest = testing::PlayerProcessTest;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The start-up and the page's scripts with their lines, [LastError] as an error sets it; the
// publication plays as without the trace and never sees the switch.
TEST_F(TracePlayerTest, ThePlayWritesItsRunsLinesAndErrors) {
    const std::string text =
        "TITLE=Traced\r\nSCREENWIDTH=64\r\nSCREENHEIGHT=48\r\nSHOWERRORS=No\r\n" +
        key("STARTUPACTION", "SetVar \"[x]\" \"1\"|Bogus") + "NEWPAGE=One\r\n" +
        key("PGENTERACTION", "SearchStr \"--trace\" \"[CommandLine]\" \"[seen]\"|"
                             "SetVar \"[AppExitCode]\" \"[x][seen]\"");
    const fs::path package = writePackage("traced.pkg", text, false);
    const fs::path trace = folder_ / "trace.txt";

    const ProcessOutput output = run(headless() + quoted(playerBinary) + " --trace " +
                                         quoted(trace) + " /R " + quoted(package),
                                     folder_.path());

    EXPECT_EQ(output.exitCode, 10) << output.standardError;
    const std::vector<std::string> lines = linesOf(readFile(trace));
    const std::vector<std::string> expected = {
        "run 1 starts: \"\", source 52, object type 26",
        "run 1 line 1: SetVar \"[x]\" \"1\"",
        "[LastError] = \"BOGUS[#13][#13]I don't understand this command!\"",
        "run 1 line 2: Bogus",
        "run 1 starts: \"One\", source 50, object type 25",
        "run 1 line 1: SearchStr \"--trace\" \"[CommandLine]\" \"[seen]\"",
        "run 1 line 2: SetVar \"[AppExitCode]\" \"[x][seen]\"",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n"
                                                                            << readFile(trace);
    EXPECT_LT(std::find(lines.begin(), lines.end(), expected[0]),
              std::find(lines.begin(), lines.end(), expected[4]));
}

TEST_F(TracePlayerTest, ATraceThatCannotBeWrittenStopsTheStart) {
    const fs::path package = writePackage("plain.pkg", "TITLE=Plain\r\nNEWPAGE=One\r\n", false);
    const struct {
        std::string switches;
        const char* message;
    } cases[] = {
        {" --trace " + quoted(folder_ / "no" / "such" / "trace.txt"), "cannot write the trace"},
        {"", "--trace needs the file"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        const ProcessOutput output =
            run(headless() + quoted(playerBinary) + " /R " + quoted(package) + testCase.switches +
                    (testCase.switches.empty() ? " --trace" : ""),
                folder_.path());
        EXPECT_EQ(output.exitCode, 1);
        EXPECT_NE(output.standardError.find(testCase.message), std::string::npos)
            << output.standardError;
    }
}

} // namespace
} // namespace tomelet
