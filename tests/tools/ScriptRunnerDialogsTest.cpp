#include "tests/tools/ScriptRunnerFixture.h"

namespace tomelet::testing {
namespace {

using ScriptRunnerDialogsTest = ScriptRunnerTest;

TEST_F(ScriptRunnerDialogsTest, DialogCommandsReportThatThereIsNoWindowForThem) {
    const char* const commands[] = {
        R"(MessageBox "Title" "Message" "Yes|No" "[answer]")",
        R"(InputBox "Title" "Prompt" "[answer]")",
        R"(FileOpenBox "Title" "All|*.*" "" "[answer]" "")",
        R"(FileSaveBox "Title" "All|*.*" "" "[answer]")",
        R"(FolderBox "Title" "[answer]")",
    };
    for (const std::string command : commands) {
        const std::string name = command.substr(0, command.find(' '));
        const RunOutcome outcome = run(scriptLines({command}));
        const std::string message =
            name + " is not available: this player has no window, so no dialogs.";
        EXPECT_NE(variable("LastError").find(message), std::string::npos) << variable("LastError");
        EXPECT_NE(outcome.errors.find(message), std::string::npos) << outcome.errors;
        EXPECT_EQ(variable("answer"), "") << command;
    }
}

} // namespace
} // namespace tomelet::testing
