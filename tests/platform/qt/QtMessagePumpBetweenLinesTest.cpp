#include "engine/ActionEval.h"
#include "engine/ControlFlowCommands.h"
#include "engine/MathCommands.h"
#include "engine/VariableStore.h"
#include "platform/qt/PostedWork.h"
#include "platform/qt/QtMessagePump.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/SilentScriptHost.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// A script on the Qt event loop, which is not asked on every line.
class QtMessagePumpBetweenLinesTest : public ::testing::Test {
protected:
    QtMessagePumpBetweenLinesTest() {
        bindControlFlowCommands(registry);
        bindMathCommands(registry);
        // The player's commands defer work to the window, as this one does.
        registry.bind(CommandId::HelpTopic, [this](CommandCall&) {
            work.post([this] { variables.SetVariable("[done]", "1"); });
        });
        variables.SetVariable("[done]", "0");
    }

    QApplication& application = testing::qtApplication();
    VariableStore variables;
    CommandRegistry registry;
    QtMessagePump pump;
    PostedWorkQueue work;
    testing::SilentScriptHost host;
    Interpreter interpreter{variables, registry, pump, host};
};

// Work a line posts is done before the next line, however recently the loop was run.
TEST_F(QtMessagePumpBetweenLinesTest, WorkALinePostsIsDoneBeforeTheNextLine) {
    interpreter.RunScript("Math \"1+1\" \"0\" \"[a]\"\r\n"
                          "Math \"1+2\" \"0\" \"[a]\"\r\n"
                          "HelpTopic \"later\"\r\n"
                          "Math \"[done]+0\" \"0\" \"[seen]\"\r\n",
                          0, 1, "Button");
    EXPECT_EQ(variables.LookupVariable("seen"), "1");
    EXPECT_TRUE(host.failures.empty());
}

// Timers fire between lines of a loop that posts nothing, and what they change is seen by the
// following lines.
TEST_F(QtMessagePumpBetweenLinesTest, TimersFireWhileTheScriptRuns) {
    variables.SetVariable("[n]", "0");
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [this] { variables.SetVariable("[done]", "1"); });
    timer.start(1);
    interpreter.RunScript("While \"[done]\" \"=\" \"0\"\r\n"
                          "  Math \"[n]+1\" \"0\" \"[n]\"\r\n"
                          "EndWhile\r\n",
                          0, 1, "Button");
    EXPECT_EQ(variables.LookupVariable("done"), "1");
    EXPECT_NE(variables.LookupVariable("n"), "0");
    EXPECT_TRUE(host.failures.empty());
}

} // namespace
} // namespace tomelet
