// A script that holds input suspended in a playing publication: the actions that objects defer
// meanwhile (an edit field's change, a container's new size) wait until the suspension ends.

#include "objects/core/FindObject.h"
#include "objects/inputs/TTomeletEditField.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QTest>

namespace tomelet::testing {
namespace {

constexpr std::string_view Publication =
    "TITLE=Suspended\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
    "NEWPAGE=One\n"
    "OBJECTTYPE=21\nNAME=Box\nX=10\nY=10\nW=100\nH=60\n"
    "OBJACTION=SetVar \"[Log]\" \"![Log]size,\"\n"
    "OBJECTTYPE=9\nNAME=Field\nX=10\nY=100\nW=100\nH=24\nVARNAME=Typed\n"
    "OBJACTION=SetVar \"[Log]\" \"![Log]change,\"\n";

class SuspendedInputTest : public ScriptedWindowFixture {
protected:
    SuspendedInputTest() {
        createScriptedWindow(Publication);
        showAndStart();
    }

    TTomeletEditField& field() {
        auto* found =
            dynamic_cast<TTomeletEditField*>(FindObject(window_->pageList(), {}, "Field").object);
        if (!found) throw std::runtime_error("no edit field");
        return *found;
    }
};

TEST_F(SuspendedInputTest, DeferredObjectActionsWaitUntilTheSuspensionEnds) {
    struct Case {
        const char* name;
        bool suspended;
        const char* log;
    } cases[] = {
        {"suspended", true, "a,b,change,size,end"},
        {"not suspended", false, "change,size,a,b,end"},
    };
    int width = 100;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        variables_.SetVariable("Log", "");
        width += 20;
        // The typing posts the field's change action before the script starts.
        QTest::keyClicks(&field().control(), "x");
        run(std::string(each.suspended ? "Suspend \"True\"\n" : "") + "SizeObject \"Box\" \"" +
            std::to_string(width) +
            "\" \"80\"\n"
            "SetVar \"[Log]\" \"![Log]a,\"\n"
            "SetVar \"[Log]\" \"![Log]b,\"\n" +
            (each.suspended ? "Suspend \"False\"\n" : "") + "SetVar \"[Log]\" \"![Log]end\"");
        EXPECT_EQ(variable("Log"), each.log);
    }
}

} // namespace
} // namespace tomelet::testing
