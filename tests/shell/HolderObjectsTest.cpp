/*
 * Loads publication text with docked objects, a container and a group into a scripted window, then
 * checks layout, enabling, visibility and nesting through script commands. The fixture's helpers
 * read every property by running GetObjectInfo into [Info], so each check sees what a script would
 * see. Window resizes drive the docked layout and queue the container's OBJACTION, which tests
 * wait for with processUntil. The last test nests holders 255 deep to show that loading, docking,
 * variables and disabling all reach the innermost object.
 */
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QApplication>

namespace tomelet::testing {
namespace {

// A sizeable window whose page follows its client area: a banner docked on top, a container
// filling the rest with a group inside and a footer docked to its bottom.
constexpr std::string_view Publication = "TITLE=Holders\n"
                                         "SCREENWIDTH=300\n"
                                         "SCREENHEIGHT=200\n"
                                         "WINDOWSTYLE=0\n"
                                         "WINDOWPROPS=31\n"
                                         "SCREENAUTOSIZE=Yes\n"
                                         "SHOWERRORS=No\n"
                                         "NEWPAGE=One\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Banner\n"
                                         "X=0\nY=0\nW=10\nH=20\n"
                                         "ANCHOR=1\n"
                                         "OBJECTTYPE=21\n"
                                         "NAME=Panel\n"
                                         "X=0\nY=0\nW=10\nH=10\n"
                                         "ANCHOR=5\n"
                                         "LINEWIDTH=2\n"
                                         "VMARGIN=3\n"
                                         "HMARGIN=4\n"
                                         "OBJACTION=SetVar \"[Sized]\" \"[Sized]x\"\n"
                                         "CONTAINERBEGIN\n"
                                         "OBJECTTYPE=20\n"
                                         "NAME=Group\n"
                                         "X=5\nY=5\nW=100\nH=50\n"
                                         "GROUPBEGIN\n"
                                         "OBJECTTYPE=9\n"
                                         "NAME=Field\n"
                                         "X=0\nY=0\nW=80\nH=20\n"
                                         "VARNAME=Name\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Mark\n"
                                         "X=0\nY=25\nW=10\nH=10\n"
                                         "GROUPEND\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Footer\n"
                                         "X=0\nY=0\nW=10\nH=15\n"
                                         "ANCHOR=2\n"
                                         "CONTAINEREND\n";

// Adds script-level readers to the scripted window fixture; each call runs a command and
// overwrites [Info].
class HolderObjectsTest : public ScriptedWindowFixture {
protected:
    // Runs one GetObjectInfo for the named property and returns the string the script stored, such
    // as "True" or "180".
    std::string info(std::string_view name, std::string_view type) {
        run("GetObjectInfo \"" + std::string(name) + "\" \"" + std::string(type) + "\" \"[Info]\"");
        return variable("Info");
    }

    // Left, top, width and height as scripts read them.
    std::string box(std::string_view name) {
        // Four GetObjectInfo calls joined as "left,top widthxheight", for example "0,20 300x180"
        // for the panel below the 20-pixel banner.
        return info(name, "Left") + "," + info(name, "Top") + " " + info(name, "Width") + "x" +
               info(name, "Height");
    }
};

TEST_F(HolderObjectsTest, DockedObjectsFollowTheWindowAndTheContainerRunsItsSizeScript) {
    TWorkForm& window = createScriptedWindow(Publication);
    showAndStart();
    // The banner is docked on top (ANCHOR=1), so it spans the full 300-pixel client width at its
    // own height of 20.
    EXPECT_EQ(box("Banner"), "0,0 300x20");
    // The panel fills what the banner leaves: it starts at y 20 and is 200 - 20 = 180 high.
    EXPECT_EQ(box("Panel"), "0,20 300x180");
    // Left 6 is the border of 2 plus HMARGIN 4, and the width is 300 - 2 × 6 = 288. The bottom is
    // 180 - 2 - 3 = 175, so the 15-high footer starts at 160.
    EXPECT_EQ(box("Footer"), "6,160 288x15") << "inside the border and the margins";
    // AbsTop adds the panel's own top of 20 to the footer's 160, giving 180 in window coordinates.
    EXPECT_EQ(info("Footer", "AbsTop"), "180");
    // Delivers queued events first, so a size script posted during loading would already have run
    // before the check.
    QApplication::sendPostedEvents();
    EXPECT_EQ(variable("Sized"), "") << "loading runs no size script";

    // After this resize the panel is 400 × (260 - 20) = 240. The footer sits at 240 - 5 - 15 = 220
    // and is 400 - 12 = 388 wide.
    window.resize(400, 260);
    EXPECT_EQ(box("Banner"), "0,0 400x20");
    EXPECT_EQ(box("Panel"), "0,20 400x240");
    EXPECT_EQ(box("Footer"), "6,220 388x15");
    EXPECT_EQ(box("Group"), "5,5 100x50") << "not docked: stays where it was";
    // The size script runs from a queued event after the resize, so the test waits for its single
    // "x" instead of checking at once.
    ASSERT_TRUE(processUntil([this] { return variable("Sized") == "x"; }));

    // A docked container keeps filling what is left: sizing it by script changes nothing.
    run("SizeObject \"Panel\" \"200\" \"100\"");
    EXPECT_EQ(box("Panel"), "0,20 400x240");
    window.resize(350, 230);
    // The panel is now 230 - 20 = 210 high, which puts the footer at 210 - 5 - 15 = 190 with a
    // width of 350 - 12 = 338.
    EXPECT_EQ(box("Footer"), "6,190 338x15");
    ASSERT_TRUE(processUntil([this] { return variable("Sized") == "xx"; }));
    // Resizing to the size the window already has must not queue another size script, so [Sized]
    // stays "xx" even after posted events are flushed.
    window.resize(350, 230);
    QApplication::sendPostedEvents();
    EXPECT_EQ(variable("Sized"), "xx");
}

TEST_F(HolderObjectsTest, ScriptsReachObjectsInsideHolders) {
    createScriptedWindow(Publication);
    showAndStart();
    // [Name] is the field's VARNAME, so setting it by script must show up in the field's caption
    // even inside a group.
    run("SetVar \"[Name]\" \"Ann\"");
    EXPECT_EQ(info("Field", "Caption"), "Ann");

    // Mark is disabled on its own before the group is disabled, so the later check shows whose
    // state decides.
    run("DisableObject \"Mark\"\nDisableObject \"Group\"");
    EXPECT_EQ(info("Field", "Enabled"), "False");
    run("EnableObject \"Group\"");
    EXPECT_EQ(info("Field", "Enabled"), "True");
    EXPECT_EQ(info("Mark", "Enabled"), "True") << "the group's state wins";

    // Holds the real widget so its on-screen visibility can be compared with the Visible property
    // a script reads.
    const ObjectReference mark = FindObject(window_->pageList(), {}, "Mark");
    ASSERT_TRUE(mark);
    run("HideObject \"Group\" \"\" \"0\"");
    EXPECT_FALSE(mark.object->isVisible());
    EXPECT_EQ(info("Mark", "Visible"), "True") << "its own state";
    run("ShowObject \"Group\" \"\" \"0\"\nMoveObject \"Mark\" \"7\" \"8\"");
    EXPECT_TRUE(mark.object->isVisible());
    EXPECT_EQ(box("Mark"), "7,8 10x10") << "relative to the group";
    EXPECT_EQ(info("Mark", "AbsLeft"), "12") << "group 5 + mark 7: the border does not move it";
}

// A group disabled in the publication text disables what it holds from the start, down
// through a container inside it; enabling the group enables them all.
TEST_F(HolderObjectsTest, AGroupDisabledInThePublicationDisablesItsObjectsAtLoad) {
    // A container sits inside the disabled group and a button inside the container, so the
    // disabled state has to pass through two levels.
    createScriptedWindow("TITLE=Disabled\nSCREENWIDTH=300\nSCREENHEIGHT=200\nSHOWERRORS=No\n"
                         "NEWPAGE=One\n"
                         "OBJECTTYPE=20\nNAME=Group\nX=5\nY=5\nW=200\nH=150\nENABLED=No\n"
                         "GROUPBEGIN\n"
                         "OBJECTTYPE=9\nNAME=Field\nX=0\nY=0\nW=80\nH=20\n"
                         "OBJECTTYPE=21\nNAME=Panel\nX=0\nY=30\nW=100\nH=60\n"
                         "CONTAINERBEGIN\n"
                         "OBJECTTYPE=3\nNAME=Button\nX=5\nY=5\nW=60\nH=20\nTEXT=Go\n"
                         "CONTAINEREND\n"
                         "GROUPEND\n");
    showAndStart();
    // Every object, the group included, must report "False" before any script has run.
    for (const char* name : {"Group", "Field", "Panel", "Button"})
        EXPECT_EQ(info(name, "Enabled"), "False") << name;
    run("EnableObject \"Group\"");
    for (const char* name : {"Group", "Field", "Panel", "Button"})
        EXPECT_EQ(info(name, "Enabled"), "True") << name;
}

// Holders as deep as the publication text lets them nest, each one pixel in from the last;
// the innermost is a container whose 1-pixel border the docked field stays inside.
TEST_F(HolderObjectsTest, ContainersNested255DeepLoadAndWork) {
    // Built in code rather than written out, because 255 nested levels would be far too long to
    // type.
    std::string text = "TITLE=Deep\nSCREENWIDTH=600\nSCREENHEIGHT=400\nSHOWERRORS=No\n"
                       "NEWPAGE=One\n";
    constexpr int depth = 255;
    // Even levels are containers (type 21) and odd levels are groups (type 20), so Level0 and
    // Level254 are both containers. Each level sits at 1,1 inside the one before it.
    for (int level = 0; level < depth; ++level)
        text += "OBJECTTYPE=" + std::string(level % 2 ? "20" : "21") + "\nNAME=Level" +
                std::to_string(level) + "\nX=1\nY=1\nW=500\nH=300\n" +
                (level % 2 ? "GROUPBEGIN\n" : "CONTAINERBEGIN\n");
    text += "OBJECTTYPE=9\nNAME=Deepest\nX=0\nY=0\nW=50\nH=20\nVARNAME=Deep\nANCHOR=3\n";
    // Closes the levels innermost first, matching each BEGIN with the END of the same kind.
    for (int level = depth - 1; level >= 0; --level)
        text += level % 2 ? "GROUPEND\n" : "CONTAINEREND\n";
    createScriptedWindow(text);
    showAndStart();

    run("SetVar \"[Deep]\" \"bottom\"");
    EXPECT_EQ(info("Deepest", "Caption"), "bottom");
    // The 255 levels at X=1 add up to 255, and the innermost container's 1-pixel border adds 1
    // more, giving 256.
    EXPECT_EQ(info("Deepest", "AbsLeft"), std::to_string(depth + 1));
    // Shrinks the innermost container to 60 × 30. The field docked left (ANCHOR=3) keeps its width
    // of 50, and its height becomes 30 - 2 × 1 = 28 inside the border.
    run("SizeObject \"Level254\" \"60\" \"30\"");
    EXPECT_EQ(box("Deepest"), "1,1 50x28") << "docked left in the innermost holder";
    // Disabling the outermost container must reach the field through all 255 levels.
    run("DisableObject \"Level0\"");
    EXPECT_EQ(info("Deepest", "Enabled"), "False");
}

} // namespace
} // namespace tomelet::testing
