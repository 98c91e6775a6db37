// The keyboard focus when a page shows: the first object in the page's Tab order that takes
// the focus gets it, on the start page before the start-up script runs and after every page
// change, and an edit field's gain-focus action runs at once.

#include "tests/support/ScriptedWindowFixture.h"

namespace tomelet::testing {
namespace {

// Page One: a button (no focus), a field parked outside the page (not in the Tab order), and
// two fields.
constexpr std::string_view Publication =
    "TITLE=Focus\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
    "STARTUPACTION=SetVar \"[AtStart]\" \"![FocusedObject]\"\n"
    "NEWPAGE=One\n"
    "OBJECTTYPE=3\nNAME=Button\nX=10\nY=10\nW=80\nH=24\nTEXT=Go\n"
    "OBJECTTYPE=9\nNAME=Parked\nX=-136\nY=40\nW=100\nH=24\n"
    "OBJSETFOCUSACTION=SetVar \"[Got]\" \"![Got][Self],\"\n"
    "OBJECTTYPE=9\nNAME=First\nX=10\nY=70\nW=100\nH=24\n"
    "OBJSETFOCUSACTION=SetVar \"[Got]\" \"![Got][Self],\"\n"
    "OBJECTTYPE=9\nNAME=Second\nX=10\nY=100\nW=100\nH=24\n"
    "OBJSETFOCUSACTION=SetVar \"[Got]\" \"![Got][Self],\"\n"
    "NEWPAGE=Two\n"
    "OBJECTTYPE=5\nNAME=Box\nX=10\nY=10\nW=80\nH=24\n"
    "OBJECTTYPE=9\nNAME=Third\nX=10\nY=70\nW=100\nH=24\n"
    "OBJSETFOCUSACTION=SetVar \"[Got]\" \"![Got][Self],\"\n";

class PageFocusTest : public ScriptedWindowFixture {
protected:
    PageFocusTest() {
        createScriptedWindow(Publication);
        showAndStart();
    }
};

TEST_F(PageFocusTest, TheFirstFieldInTabOrderTakesTheFocusWhenItsPageShows) {
    EXPECT_EQ(variable("AtStart"), "First") << "focused before the start-up script ran";
    EXPECT_EQ(variable("Got"), "First,") << "its gain-focus action ran then";

    run("GotoPage \"Two\"\nSetVar \"[OnTwo]\" \"![FocusedObject]\"");
    EXPECT_EQ(variable("OnTwo"), "Third");
    EXPECT_EQ(variable("Got"), "First,Third,");
}

} // namespace
} // namespace tomelet::testing
