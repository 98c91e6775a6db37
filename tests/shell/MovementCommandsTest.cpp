/*
 * Tests the script commands that move objects along paths and stop them, and the drag and drop of
 * a piece onto its target. The fixture shows page One and points the shared object-movement
 * service at a manual clock, so each test moves time forward with advance and then lets posted
 * done actions run. The destructor stops every movement and hands the GUI clock back. One test
 * switches to the GUI clock to see a Wait movement block while events keep running.
 */
#include "messages/Messages.h"
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "objects/movement/ObjectMovements.h"
#include "tests/support/ManualObjectClock.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QTest>
#include <QTimer>

namespace tomelet::testing {
namespace {

// A box whose centre is at 100,100 on page One, and a page Two to go to.
constexpr const char* Publication =
    "TITLE=Movements\nSCREENWIDTH=400\nSCREENHEIGHT=300\n"
    "SHOWERRORS=No\n"
    "NEWPAGE=One\n"
    "OBJECTTYPE=5\nNAME=Box\nX=90\nY=90\nW=20\nH=20\n"
    "OBJECTTYPE=23\nNAME=Piece\nX=200\nY=200\nW=30\nH=30\n"
    "DRAGMODE=6\nDROPTARGET=Box\n"
    "DROPACTION=SetVar \"[Dropped]\" \"[DropTarget] [DropX] [Self]\"\n"
    "NEWPAGE=Two\n";

class MovementCommandsTest : public ScriptedWindowFixture {
protected:
    // Page 1 must be on display, and the manual clock in place, before any test starts a movement.
    MovementCommandsTest() {
        createScriptedWindow(Publication);
        window_->pageDisplay().DisplayPage(1);
        objectMovements().setClock(clock_);
    }
    // Stops every movement first, then gives the service its GUI clock back before clock_ is
    // destroyed with the fixture; the final event pass keeps anything posted during the stop from
    // reaching the next test.
    ~MovementCommandsTest() override {
        objectMovements().stopAll();
        objectMovements().setClock(guiObjectClock());
        QCoreApplication::processEvents();
    }

    TTomeletObj& box() { return *FindObject(window_->pageList(), {}, "Box").object; }

    // Time passes; the done actions posted meanwhile run.
    void advance(int milliseconds) {
        clock_.advance(milliseconds);
        QCoreApplication::processEvents();
        // A second pass handles events posted while the first pass ran.
        QCoreApplication::processEvents();
    }

    static std::string notFound(std::string_view name) {
        return "\"" + std::string(name) + "\"||" + GetMessageText(MessageId::ObjectDoesNotExist);
    }

    ManualObjectClock clock_;
};

TEST_F(MovementCommandsTest, ThePathMayUseVariablesAndTheDoneActionRunsAtTheEnd) {
    run("SetVar \"[X]\" \"90\"\n"
        "MoveObjectAlongPath \"box\" \"[X]+10,100,120,100\" \"10\" \"Restore\" "
        "\"SetVar [#34][#91]Done[#93][#34] [#34]yes[#34]\"");
    EXPECT_EQ(variable("LastError"), "");
    // A zero step lets the movement begin before any time passes.
    advance(0);
    // With X at 90 the path starts at 100,100, the box's centre; 40 ms in, the box's corner is at
    // 100,90, so its centre is at 110,100, half way to 120,100.
    advance(40);
    EXPECT_EQ(box().pos(), QPoint(100, 90));
    EXPECT_EQ(variable("Done"), "");
    // By 100 ms the path is over: Restore has put the box back at 90,90 and the done action has
    // set Done.
    advance(60);
    EXPECT_EQ(box().pos(), QPoint(90, 90));
    EXPECT_EQ(variable("Done"), "yes");
}

TEST_F(MovementCommandsTest, NamesOfNothingAreReportedAndStoppingWhatDoesNotMoveIsFine) {
    const struct {
        const char* line;
        std::string lastError;
    } cases[] = {
        {"MoveObjectAlongPath \"Nope\" \"1,1\" \"\" \"\"", notFound("Nope")},
        {"StopMovingObject \"Nope\"", notFound("Nope")},
        {"StopMovingObject \"Box\"", ""},
        {"StopMovingObject \"\"", ""},
    };
    for (const auto& c : cases) {
        // LastError is set to before first, so an expected empty string proves the command cleared
        // it.
        run("SetVar \"[LastError]\" \"before\"\n" + std::string(c.line));
        EXPECT_EQ(variable("LastError"), c.lastError) << c.line;
    }
}

TEST_F(MovementCommandsTest, StopAndPageChangesEndMovementsWithTheirDoneActions) {
    run("MoveObjectAlongPath \"Box\" \"0,0,300,300\" \"10\" \"Loop\" "
        "\"SetVar [#34][#91]Done[#93][#34] [#34][#91]Done[#93]x[#34]\"");
    advance(100);
    // The upper-case name still finds Box; stopping runs the done action, which appends x to Done.
    run("StopMovingObject \"BOX\"");
    advance(0);
    EXPECT_EQ(variable("Done"), "x");
    run("MoveObjectAlongPath \"Box\" \"0,0,300,300\" \"10\" \"Loop\" "
        "\"SetVar [#34][#91]Done[#93][#34] [#34][#91]Done[#93]x[#34]\"");
    advance(100);
    // Leaving the page ends the second looping movement and runs its done action as well, so Done
    // becomes xx.
    window_->pageDisplay().ChangePage(2, true);
    advance(0);
    EXPECT_FALSE(objectMovements().moving("Box"));
    EXPECT_EQ(variable("Done"), "xx");
}

TEST_F(MovementCommandsTest, WaitGoesOnAfterTheObjectArrivedWhileEventsStillRun) {
    // The real clock is needed because a Wait movement keeps run from returning until the box
    // arrives.
    objectMovements().setClock(guiObjectClock());
    std::optional<QPoint> seenWhileWaiting;
    // Fires during the wait and records the position before the end, which shows events were
    // handled while run waited.
    QTimer::singleShot(0, [&] { seenWhileWaiting = box().pos(); });
    run("MoveObjectAlongPath \"Box\" \"100,100,130,100\" \"2\" \"Wait\"");
    // The last point 130,100 is the centre, so the 20x20 box's corner ends at 120,90.
    EXPECT_EQ(box().pos(), QPoint(120, 90));
    EXPECT_FALSE(objectMovements().moving("Box"));
    ASSERT_TRUE(seenWhileWaiting);
    EXPECT_NE(*seenWhileWaiting, QPoint(120, 90));
}

TEST_F(MovementCommandsTest, AMovementEndsWhenItsWindowGoes) {
    run("MoveObjectAlongPath \"Box\" \"0,0,300,300\" \"10\" \"Loop\" \"SetVar "
        "[#34][#91]Done[#93][#34] "
        "[#34]yes[#34]\"");
    advance(50);
    // The scripting side goes first, then the window; the movement must end with the window and
    // its done action must never run later.
    scripting_.reset();
    window_.reset();
    EXPECT_FALSE(objectMovements().moving("Box"));
    advance(100);
    EXPECT_EQ(variable("Done"), "");
}

TEST_F(MovementCommandsTest, ADraggedPieceDroppedOnItsTargetRunsItsDropScript) {
    auto& piece = *FindObject(window_->pageList(), {}, "Piece").object;
    // Pressed at 5,5 inside Piece, dragged far up and left and released; the publication's
    // DROPTARGET names Box.
    QTest::mousePress(&piece, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&piece, QPoint(-100, -100));
    QTest::mouseRelease(&piece, Qt::LeftButton, {}, QPoint(-100, -100));
    // DropX is 80: Box spans 90 to 110, and the 30-pixel piece pushed inside it starts at 110
    // minus 30, on both axes.
    EXPECT_EQ(variable("Dropped"), "Box 80 Piece");
    // Pushed inside the smaller target: its right and bottom edges win.
    EXPECT_EQ(piece.pos(), QPoint(80, 80));
    // DropTarget holds a value only while the drop script runs.
    EXPECT_EQ(variable("DropTarget"), "");
}

} // namespace
} // namespace tomelet::testing
