// The pop-up commands in a playing publication: the lines a Menu runs, MenuEx's variable,
// pop-ups opened while one of their kind is open, and a picture that cannot be read.

#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "tests/support/ScriptedWindowFixture.h"
#include "tests/windows/ModalDialogDriver.h"
#include "windows/PopUpMenu.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QTimer>

namespace tomelet::testing {
namespace {

// Every test gets page One with an object named Hover, whose enter and exit actions append
// "enter," and "exit," to [Log].
class PopUpCommandsTest : public ScriptedWindowFixture {
protected:
    AnsweredDialogs answered_;

    PopUpCommandsTest() {
        createScriptedWindow("TITLE=Pop-ups\nSCREENWIDTH=300\nSCREENHEIGHT=200\nSHOWERRORS=No\n"
                             "NEWPAGE=One\n"
                             "OBJECTTYPE=3\nNAME=Hover\nX=10\nY=10\nW=80\nH=24\nTEXT=Hover\n"
                             "OBJENTERACTION=SetVar \"[Log]\" \"![Log]enter,\"\n"
                             "OBJEXITACTION=SetVar \"[Log]\" \"![Log]exit,\"\n");
        showAndStart();
    }

    // The open menu, once it shows.
    static TPopUpMenuForm* openMenu() {
        // Scans the top-level widgets for a visible TPopUpMenuForm. It returns null while no menu
        // shows, which keeps the timer below polling.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = dynamic_cast<TPopUpMenuForm*>(widget); menu && menu->isVisible())
                return menu;
        return nullptr;
    }

    // Types `keys` into the next menu that opens.
    static void whenMenuOpens(std::vector<Qt::Key> keys) {
        // The timer polls every 10 ms and has to be started before the script runs, because run
        // returns only after the menu has closed.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, keys] {
            TPopUpMenuForm* menu = openMenu();
            if (!menu) return;
            // Once a menu is found, the timer stops and is deleted later, so the keys go to
            // exactly one menu.
            timer->deleteLater();
            timer->stop();
            for (const Qt::Key key : keys)
                QTest::keyClick(menu, key);
        });
        timer->start(10);
    }
};

// The items are A, a separator and B. The three lines after Menu belong to A, the separator and B
// in that order, and the last line runs whatever is chosen.
const char* menuScript = "SetVar \"[Ran]\" \"\"\n"
                         "Menu \"-1\" \"-1\" \"A|-|B\"\n"
                         "SetVar \"[Ran]\" \"![Ran]A\"\n"
                         "SetVar \"[Ran]\" \"![Ran]separator\"\n"
                         "SetVar \"[Ran]\" \"![Ran]B\"\n"
                         "SetVar \"[Ran]\" \"![Ran],after\"";

TEST_F(PopUpCommandsTest, MenuRunsTheChosenLineAndSkipsTheOthers) {
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        const char* ran;
    } cases[] = {
        {"B", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "B,after"},
        {"A", {Qt::Key_Down, Qt::Key_Return}, "A,after"},
        {"cancelled", {Qt::Key_Escape}, ",after"},
    };
    // Two Downs reach B, skipping the separator, so only the B line runs and the result is
    // "B,after". Escape runs none of the item lines and leaves ",after".
    for (const Case& row : cases) {
        whenMenuOpens(row.keys);
        run(menuScript);
        EXPECT_EQ(variable("Ran"), row.ran) << row.name;
    }
    // An empty item list opens no menu, so no timer is needed and the next line runs as usual.
    run("SetVar \"[Ran]\" \"x\"\nMenu \"0\" \"0\" \"\"\nSetVar \"[Ran]\" \"![Ran]y\"");
    EXPECT_EQ(variable("Ran"), "xy") << "an empty menu shows nothing and skips nothing";
}

TEST_F(PopUpCommandsTest, MenuExStoresThePositionOrZero) {
    // End picks the last of three items, which is stored as its position, 3. Escape then stores 0,
    // and an empty list leaves the variable as it was.
    whenMenuOpens({Qt::Key_End, Qt::Key_Return});
    run("MenuEx \"10\" \"10\" \"One|Two|Three\" \"[Choice]\"");
    EXPECT_EQ(variable("Choice"), "3");
    whenMenuOpens({Qt::Key_Escape});
    run("MenuEx \"10\" \"10\" \"One|Two\" \"[Choice]\"");
    EXPECT_EQ(variable("Choice"), "0");
    run("SetVar \"[Choice]\" \"kept\"\nMenuEx \"10\" \"10\" \"\" \"[Choice]\"");
    EXPECT_EQ(variable("Choice"), "kept");
}

TEST_F(PopUpCommandsTest, AMenuWhileAMenuIsOpenClosesItAndChoosesNothing) {
    // A script started while the first menu waits opens a second one.
    QTimer::singleShot(100, [this] {
        // This fires 100 ms in, while the outer MenuEx is waiting. No key is ever sent, yet both
        // variables end at 0, so the second menu closed the first and itself chose nothing.
        scripting_->interpreter().RunScript("MenuEx \"0\" \"0\" \"X|Y\" \"[Inner]\"", 0, 0,
                                            "Timer");
    });
    run("MenuEx \"0\" \"0\" \"One|Two\" \"[Outer]\"");
    EXPECT_EQ(variable("Outer"), "0");
    EXPECT_EQ(variable("Inner"), "0");
}

TEST_F(PopUpCommandsTest, APictureThatCannotBeReadIsReported) {
    run("PopUpImage \"0\" \"0\" \"nowhere.png\" \"0\" \"\" \"0\"\nSetVar \"[Next]\" \"ran\"");
    EXPECT_NE(variable("LastError").find("nowhere.png"), std::string::npos)
        << variable("LastError");
    EXPECT_EQ(variable("Next"), "") << "the error ends the run";
}

TEST_F(PopUpCommandsTest, TimedBalloonsAndNotesLetTheScriptGoOn) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const std::string file = writePicture("green.png", picture);
    QElapsedTimer clock;
    clock.start();
    run("Balloon \"Hello|there\" \"50\" \"50\" \"150\"\n"
        "StickyNote \"-1\" \"-1\" \"Note\" \"150\"\n"
        "PopUpImage \"-1\" \"-1\" \"" +
        file +
        "\" \"-1\" \"Fade\" \"5\"\n"
        "SetVar \"[Done]\" \"yes\"");
    EXPECT_EQ(variable("Done"), "yes");
    // The floor of 280 ms lies just under the 150 of the balloon plus the 150 of the note, so each
    // timed pop-up held the script for its time before [Done] was set.
    EXPECT_GE(clock.elapsed(), 280);
}

// A pop-up opened from the script of a hovered object ends the hover first: the object's exit
// action runs before the script goes on, whatever the pop-up and however briefly it shows.
TEST_F(PopUpCommandsTest, APopUpEndsTheHoverOfTheObjectThatStartedTheScript) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const std::string file = writePicture("hover.png", picture);
    struct Case {
        const char* name;
        std::string script;
        bool menu;
    } cases[] = {
        {"balloon", "Balloon \"Hi\" \"50\" \"50\" \"-1\"", false},
        {"sticky note", "StickyNote \"-1\" \"-1\" \"Note\" \"-1\"", false},
        {"picture", "PopUpImage \"-1\" \"-1\" \"" + file + "\" \"-1\" \"\" \"0\"", false},
        {"menu", "Menu \"0\" \"0\" \"A|B\"\nSetVar \"[Chosen]\" \"A\"\nSetVar \"[Chosen]\" \"B\"",
         true},
        {"menu with a variable", "MenuEx \"0\" \"0\" \"A|B\" \"[Chosen]\"", true},
    };
    // Hover is looked up once by name in the page list and receives an enter event in every case.
    QWidget& hover = *FindObject(window_->pageList(), {}, "Hover").object;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // [Log] is cleared before each case, so the check sees only this case's enter, exit and
        // after.
        variables_.SetVariable("Log", "");
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QApplication::sendEvent(&hover, &enter);
        ASSERT_EQ(variable("Log"), "enter,");
        // Only the menu cases need a key: Escape closes the menu without a choice.
        if (each.menu) whenMenuOpens({Qt::Key_Escape});
        scripting_->interpreter().RunScript(each.script + "\nSetVar \"[Log]\" \"![Log]after\"", 0,
                                            1, "Hover");
        EXPECT_EQ(variable("Log"), "enter,exit,after");
    }
}

} // namespace
} // namespace tomelet::testing
