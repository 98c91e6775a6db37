#include "tests/support/ScriptedWindowFixture.h"

namespace tomelet {
namespace {

using AutoReturnTest = testing::ScriptedWindowFixture;

TEST_F(AutoReturnTest, ReturnScriptWaitsForAPauseInTheScriptsWork) {
    createScriptedWindow("TITLE=Kiosk\nAUTORETURN=Yes\nRETURNTIME=1\n"
                         "RETURNACTION=SetVar \"[Returned]\" \"yes\"\nNEWPAGE=One\n");
    showAndStart();
    // Fifteen lines a tenth of a second apart: busier than the one-second wait.
    run("Loop \"1\" \"15\" \"[i]\"\nDelay \"100\"\nEndLoop");
    EXPECT_EQ(variable("Returned"), "");
    EXPECT_TRUE(processUntil([this] { return variable("Returned") == "yes"; }, 3000));
}

} // namespace
} // namespace tomelet
