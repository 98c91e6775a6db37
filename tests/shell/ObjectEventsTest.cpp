/*
 * Checks that clicks on buttons run their scripts through the player's interpreter after the
 * click's event, and that check boxes and radio buttons stay in step with the variables named by
 * VARNAME. The fixture builds and starts the window on page One. mouse sends synthetic press and
 * release events straight to a widget, and runsUntil waits for the posted scripts. Tests mix these
 * clicks with script lines from run, then read variables and button states back.
 */
#include "objects/buttons/TTomeletButton.h"
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "pages/TTLPageList.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace tomelet::testing {
namespace {

// Buttons whose scripts run through the player's interpreter: one that navigates, one that
// tells who it is, a check box and a radio group bound to variables.
constexpr std::string_view Publication = "TITLE=Events\n"
                                         "SCREENWIDTH=400\n"
                                         "SCREENHEIGHT=300\n"
                                         "NEWPAGE=One\n"
                                         "OBJECTTYPE=3\n"
                                         "NAME=Next\n"
                                         "X=10\nY=10\nW=80\nH=24\n"
                                         "TEXT=Next\n"
                                         "OBJACTION=SetVar \"[Order]\" \"[Order]script\"\xB6"
                                         "GotoNextPage\n"
                                         "OBJECTTYPE=3\n"
                                         "NAME=Who\n"
                                         "X=100\nY=10\nW=80\nH=24\n"
                                         "TEXT=Clicks: [Clicks]\n"
                                         "OBJACTION=SetVar \"[Clicked]\" \"[Self]\"\xB6"
                                         "SetVar \"[Clicks]\" \"[Clicks]+1\"\n"
                                         "OBJECTTYPE=12\n"
                                         "NAME=Agree\n"
                                         "X=10\nY=50\nW=120\nH=20\n"
                                         "TEXT=I agree\n"
                                         "VARNAME=Agreed\n"
                                         "OBJECTTYPE=13\n"
                                         "NAME=Small\n"
                                         "X=10\nY=80\nW=120\nH=20\n"
                                         "TEXT=Small\n"
                                         "VARNAME=Size\n"
                                         "INITSTATE=1\n"
                                         "OBJECTTYPE=13\n"
                                         "NAME=Large\n"
                                         "X=10\nY=110\nW=120\nH=20\n"
                                         "TEXT=Large\n"
                                         "VARNAME=Size\n"
                                         "NEWPAGE=Two\n";

class ObjectEventsTest : public ScriptedWindowFixture {
protected:
    // Every test starts with the window shown and page One on screen.
    ObjectEventsTest() {
        createScriptedWindow(Publication);
        showAndStart();
    }

    TTomeletButton& button(std::string_view name) {
        const ObjectReference found = FindObject(window_->pageList(), {}, name);
        // dynamic_cast gives null for a missing object or one that is not a button, which then
        // throws with the name.
        auto* result = dynamic_cast<TTomeletButton*>(found.object);
        if (!result) throw std::runtime_error("no button " + std::string(name));
        return *result;
    }

    static void mouse(QWidget& widget, QEvent::Type type) {
        const QPointF at(3, 3);
        // The local point 3,3 is mapped to window and global coordinates; the press reports the
        // left button held, while the release reports no buttons held.
        QMouseEvent event(
            type, at, widget.mapTo(widget.window(), at), widget.mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event to the widget at once, outside the window system's input
        // path.
        QApplication::sendEvent(&widget, &event);
    }

    static void click(QWidget& widget) {
        mouse(widget, QEvent::MouseButtonPress);
        mouse(widget, QEvent::MouseButtonRelease);
    }

    // Generous: the machine may be busy.
    static bool runsUntil(const std::function<bool()>& done) { return processUntil(done, 20000); }
};

TEST_F(ObjectEventsTest, AClickScriptRunsAfterTheClickAndMayChangeThePage) {
    ASSERT_EQ(page(), 1);
    click(button("Next"));
    run("SetVar \"[Order]\" \"[Order]event \"");
    // run executes at once, before the posted click script, so its "event " lands in Order ahead
    // of the script's "script".
    EXPECT_EQ(page(), 1) << "the script waits for the click's event to end";
    ASSERT_TRUE(runsUntil([this] { return page() == 2; }));
    EXPECT_EQ(variable("Order"), "event script");
}

TEST_F(ObjectEventsTest, TheClickScriptKnowsItsObjectAndTheCaptionFollowsItsVariable) {
    click(button("Who"));
    // Clicks starts empty and reads 1 after the single click.
    ASSERT_TRUE(runsUntil([this] { return variable("Clicks") == "1"; }));
    EXPECT_EQ(variable("Clicked"), "Who");
    EXPECT_EQ(variable("Self"), "") << "[Self] names the object only while its script runs";
    // The caption's [Clicks] is expanded from the variable's current value.
    EXPECT_EQ(button("Who").prepareCaption(button("Who").Txt()), "Clicks: 1");
}

TEST_F(ObjectEventsTest, CheckBoxesAndRadioGroupsWriteAndFollowTheirVariables) {
    EXPECT_EQ(variable("Size"), "Small") << "the radio button selected at start writes itself";
    click(button("Agree"));
    // A click on the check box writes Checked.
    EXPECT_EQ(variable("Agreed"), "Checked");
    run("SetVar \"[Agreed]\" \"no\"");
    // Setting the variable to no unchecks the box, and Yes+more checks it again.
    EXPECT_EQ(button("Agree").state(), 0);
    run("SetVar \"[Agreed]\" \"Yes+more\"");
    EXPECT_EQ(button("Agree").state(), 1);

    click(button("Large"));
    // Choosing Large writes its caption into Size and clears Small, since both share that
    // variable.
    EXPECT_EQ(variable("Size"), "Large");
    EXPECT_EQ(button("Small").state(), 0);
    // Setting Size to small, in another case, selects Small again and clears Large.
    run("SetVar \"[Size]\" \"small\"");
    EXPECT_EQ(button("Small").state(), 1);
    EXPECT_EQ(button("Large").state(), 0);
}

TEST_F(ObjectEventsTest, ObjectCommandsDriveTheButtons) {
    run("SetObjectCaption \"Next\" \"Onwards\"\nDisableObject \"Who\"\n"
        "GetObjectInfo \"Next\" \"Caption\" \"[Caption]\"");
    EXPECT_EQ(variable("Caption"), "Onwards");
    EXPECT_FALSE(button("Who").isEnabled());
    click(button("Who"));
    // Posted events are flushed first, so an empty Clicks shows that no script was queued.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(variable("Clicks"), "") << "a disabled button does not click";
}

} // namespace
} // namespace tomelet::testing
