#include "engine/ScriptTrace.h"

#include "engine/ActionEval.h"
#include "engine/ControlFlowCommands.h"
#include "engine/VariableStore.h"
#include "platform/HeadlessMessagePump.h"
#include "tests/support/SilentScriptHost.h"
#include "tests/support/TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tomelet {
namespace {

class ErrorShowingHost final : public testing::SilentScriptHost {
public:
    void showError(std::string_view text) override { errors.emplace_back(text); }
    void showBreakPoint(std::string_view text) override { breakPoints.emplace_back(text); }
    std::vector<std::string> errors;
    std::vector<std::string> breakPoints;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class ScriptTraceTest : public ::testing::Test {
protected:
    ScriptTraceTest() {
        bindControlFlowCommands(registry);
        // The tests' own command: HelpTopic gives [LastError] its argument.
        registry.bind(CommandId::HelpTopic, [](CommandCall& call) {
            call.variables.SetVariable("[LastError]", call.arguments[1]);
        });
        interpreter.setObserver(&trace);
    }
    ~ScriptTraceTest() override { interpreter.setObserver(nullptr); }

    std::ostringstream written;
    ScriptTrace trace{written};
    VariableStore variables;
    CommandRegistry registry;
    HeadlessMessagePump pump;
    ErrorShowingHost host;
    Interpreter interpreter{variables, registry, pump, host};
};

// Each run with its name, source and object type; each line with its number and text, also
// the ones passed over and those of a nested run; [LastError] as it is set and cleared; line
// breaks in a text written as the publication writes them.
TEST_F(ScriptTraceTest, WritesRunsLinesAndLastErrorChanges) {
    interpreter.RunEventScript(".look\r\n"
                               "If \"1\" \"=\" \"2\"\r\n"
                               "HelpTopic \"skipped\"\r\n"
                               "EndIf\r\n"
                               "HelpTopic \"set\"\r\n"
                               "PlayAction \"HelpTopic [#34][#34]\"\r\n"
                               "Bogus\r\n"
                               "HelpTopic \"not reached\"\r\n",
                               0, 1, 3, "Go");
    const std::vector<std::string> expected = {
        "run 1 starts: \"Go\", source 1, object type 3",
        "run 1 line 1 (comment): .look",
        "run 1 line 2: If \"1\" \"=\" \"2\"",
        "run 1 line 3 (skipped): HelpTopic \"skipped\"",
        "run 1 line 4: EndIf",
        "[LastError] = \"set\"",
        "run 1 line 5: HelpTopic \"set\"",
        "run 2 starts: \"PlayAction\", source 0, object type 27",
        "[LastError] = \"\"",
        "run 2 line 1: HelpTopic \"\"",
        "run 1 line 6: PlayAction \"HelpTopic [#34][#34]\"",
        "[LastError] = \"BOGUS[#13][#13]I don't understand this command!\"",
        "run 1 line 7: Bogus",
    };
    EXPECT_EQ(linesOf(written.str()), expected);
}

// The trace only listens: errors reach [LastError] and the error display as without it, and
// a break point in a test run shows its dialog.
TEST_F(ScriptTraceTest, ChangesNothingOfHowScriptsRun) {
    interpreter.setTestRun(true);
    interpreter.RunScript("DebugBreakPoint \"here\"\r\nBogus\r\nHelpTopic \"not reached\"\r\n", 0,
                          52, "Start");
    EXPECT_EQ(host.errors, std::vector<std::string>{"BOGUS\r\rI don't understand this command!"});
    EXPECT_EQ(host.breakPoints, std::vector<std::string>{"here"});
    EXPECT_EQ(variables.LookupVariable("LastError"), "BOGUS\r\rI don't understand this command!");
}

TEST(ScriptTraceFileTest, AFileThatCannotBeWrittenIsReported) {
    testing::TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(ScriptTrace::open((folder.path() / "missing" / "trace.txt").string(), error));
    EXPECT_NE(error.find("trace.txt"), std::string::npos) << error;

    const std::string file = (folder.path() / "trace.txt").string();
    std::ofstream(file) << "an earlier trace\n";
    auto trace = ScriptTrace::open(file, error);
    ASSERT_TRUE(trace) << error;
    trace->runStarted({1, "Start", 26, 52, true, true});
    std::ifstream read(file);
    std::string line;
    std::getline(read, line);
    EXPECT_EQ(line, "run 1 starts: \"Start\", source 52, object type 26") << "flushed, emptied";
}

} // namespace
} // namespace tomelet
