#include "tests/support/TestFiles.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tomelet::testing {
namespace {

// Scripts run by the script runner program: each reports what it found by assigning
// [LastError], which the runner shows on its error output, one line per assignment.
class CommandScriptTest : public ::testing::Test {
protected:
    struct Outcome {
        int exitCode = -1;
        std::string output;
    };

    void SetUp() override {
        if (!std::filesystem::exists(runner))
            GTEST_SKIP() << "this build has no script runner (" << runner << ")";
    }

    Outcome runScript(const std::vector<std::string>& lines) {
        std::string script;
        for (const std::string& line : lines)
            script += line + "\r\n";
        writeFile(folder / "script.txt", script);
        const std::string command = "cd '" + folder.path().string() + "' && XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' '" + runner +
                                    "' script.txt 2>&1";
        Outcome outcome;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return outcome;
        char buffer[4096];
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            outcome.output.append(buffer, count);
        const int status = ::pclose(pipe);
        if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
        return outcome;
    }

    const std::string runner = TOMELET_BINARY_DIR "/bin/tomelet-script";
    TemporaryFolder folder;
};

TEST_F(CommandScriptTest, VariableCommands) {
    const Outcome outcome = runScript({
        R"(SetVar "[w]" "2")",
        R"(SetVar "[x]" "[w]+18")",
        R"(DefineVar "[s]" "String" "" "" "[w]+18")",
        R"(DefineVar "[n]" "Integer" "" "" "5")",
        R"(SetVar "[n]" "$6+1")",
        R"(DefineVar "[n]" "Integer" "" "" "5")",
        R"(SetVar "[a1]" "p")",
        R"(SetVar "[a2000000000]" "q")",
        R"(GetArrayInfo "[a]" "[low]" "[high]" "[count]")",
        R"(DeleteArray "[a]" "All")",
        R"(GetArrayInfo "[a]" "[low2]" "[high2]" "[count2]")",
        R"(SetVar "[LastError]" "[x] [s] [n] [low]-[high]/[count] [count2]")",
    });
    EXPECT_EQ(outcome.output, "20 2+18 7 1-2000000000/2 0\n");
    EXPECT_EQ(outcome.exitCode, 0);
}

TEST_F(CommandScriptTest, TextCommands) {
    const Outcome outcome = runScript({
        R"(SubStr "abcdef" "3" "2" "[a]")",
        R"(StrDel "abcdef" "3" "2" "[b]")",
        R"(StrIns "XY" "abc" "2" "[c]")",
        R"(SearchStr "B" "abc" "[d]" "")",
        R"(SearchStr "B" "abc" "[e]" "CaseSensitive")",
        R"(StrReplace "aAa" "a" "x" "[f]" "")",
        R"(StrParse "a,b,,c," "," "[p]" "[n]")",
        R"(StrUpper "caf[#233]" "[u]")",
        R"(StrLen "[u]" "[AppExitCode]")",
        R"(SetVar "[LastError]" "[a] [b] [c] [d] [e] [f] [p1][p2][p3][p4] [n]")",
    });
    EXPECT_EQ(outcome.output, "cd abef aXYbc 2 0 xxx abc 4\n");
    EXPECT_EQ(outcome.exitCode, 4);
}

TEST_F(CommandScriptTest, RegexCommands) {
    const Outcome outcome = runScript({
        R"(StrRegexPos "\d+" "a12b345" "[r]")",
        R"(StrReplace "[r]" "[#13][#10]" ";" "[r]")",
        // The error display breaks lines at "|".
        R"(StrReplace "[r]" "|" ":" "[r]")",
        R"line(StrRegexReplace "(\w+)-(\w+)" "ab-cd" "$2-$1" "True" "[s]")line",
        R"line(StrRegexReplace "(\w+)-(\w+)" "ab-cd" "$2-$1" "true" "[t]")line",
        R"(StrRegexList "[#91]0-9[#93]+" "a1b22" "+" "[l]")",
        R"(SetVar "[LastError]" "[r] [s] [t] [l]")",
        R"line(StrRegexIsMatch "(" "x" "[m]")line",
    });
    EXPECT_EQ(outcome.output,
              "2:2;5:3; cd-ab $2-$1 1+22\n"
              "Invalid regular expression at position 2: missing closing parenthesis.\n");
}

TEST_F(CommandScriptTest, RegistryCommandsKeepValuesBetweenRuns) {
    runScript({R"(RegistryWrite "HKEY_CURRENT_USER" "Software\Test\Name" "stored value")"});
    const Outcome outcome = runScript({
        R"(RegistryRead "HKEY_CURRENT_USER" "software\TEST\name" "[v]")",
        R"(SetVar "[LastError]" "[v]")",
        R"(RegistryRead "HKEY_CURRENT_USER" "Software\Absent\Name" "[w]")",
    });
    EXPECT_EQ(outcome.output, "stored value\nInvalid registry key!\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "config" / "tomelet" / "registry"));
}

TEST_F(CommandScriptTest, SystemCommands) {
    const Outcome outcome = runScript({
        R"(SetVar "[here]" "there")",
        R"(SystemInfo "here" "[a]")",
        R"(SystemInfo "%XDG_CONFIG_HOME%" "[b]")",
        R"(StrLen "[b]" "[n]")",
        R"(If "[n]" ">" "0")",
        R"(  SetVar "[LastError]" "[a] has environment")",
        R"(EndIf)",
        R"(GetMousePos "[x]" "[y]")",
        R"(SetVar "[LastError]" "not reached")",
    });
    EXPECT_NE(outcome.output.find("there has environment\n"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("GetMousePos is not available"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.output.find("not reached"), std::string::npos) << outcome.output;
}

} // namespace
} // namespace tomelet::testing
