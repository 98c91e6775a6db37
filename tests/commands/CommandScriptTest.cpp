#include "BuildFolders.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet::testing {
namespace {

// Scripts run by the script runner program, which prints their alerts and error reports.
// Scripts that need one run only are files in tests/scripts; these need more than one.
class CommandScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(runner))
            GTEST_SKIP() << "this build has no script runner (" << runner << ")";
    }

    // What the run printed, both streams.
    std::string runScript(const std::vector<std::string>& lines) {
        std::string script;
        for (const std::string& line : lines)
            script += line + "\r\n";
        writeFile(folder / "script.txt", script);
        const std::string command = "cd '" + folder.path().string() + "' && XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' '" + runner +
                                    "' script.txt 2>&1";
        return runShellCommand(command).output;
    }

    const std::string runner = TOMELET_BINARY_DIR "/bin/tomelet-script";
    TemporaryFolder folder;
};

TEST_F(CommandScriptTest, RegistryCommandsKeepValuesBetweenRuns) {
    runScript({R"(RegistryWrite "HKEY_CURRENT_USER" "Software\Test\Name" "stored value")"});
    const std::string output = runScript({
        R"(RegistryRead "HKEY_CURRENT_USER" "software\TEST\name" "[v]")",
        R"(AlertBox "" "[v]")",
        R"(RegistryRead "HKEY_CURRENT_USER" "Software\Absent\Name" "[w]")",
    });
    EXPECT_EQ(output, "stored value\nInvalid registry key!\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "config" / "tomelet" / "registry"));
}

} // namespace
} // namespace tomelet::testing
