/*
 * Drives the pointer script commands against a 200 x 100 window with one page. SetMousePos and
 * GetMousePos work in page coordinates, and ClickMouse clicks whatever lies under the pointer.
 */
#include "pages/TTLPage.h"
#include "pages/TTomeletBackground.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QPushButton>

namespace tomelet {
namespace {

using WindowPointerTest = testing::ScriptedWindowFixture;

TEST_F(WindowPointerTest, ScriptsMoveReadAndClickThePointerInPageCoordinates) {
    createScriptedWindow("TITLE=Pointer\nSCREENWIDTH=200\nSCREENHEIGHT=100\nNEWPAGE=One\n");
    showAndStart();
    // A control on the page stands in for a page object under the pointer.
    auto* button = new QPushButton(&window_->pageList().page(1)->background());
    // The button covers x 40 to 100 and y 20 to 50, so (50, 30) falls inside it and (150, 80)
    // falls outside.
    button->setGeometry(40, 20, 60, 30);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

    run("SetMousePos \"50\" \"30\"\nGetMousePos \"[x]\" \"[y]\"\nClickMouse");
    EXPECT_EQ(variable("x"), "50");
    EXPECT_EQ(variable("y"), "30");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(clicks, 1);

    run("SetMousePos \"150\" \"80\"\nClickMouse");
    EXPECT_EQ(clicks, 1) << "a click beside the control does not reach it";
}

} // namespace
} // namespace tomelet
