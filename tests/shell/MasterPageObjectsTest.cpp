#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "tests/support/ScriptedWindowFixture.h"

namespace tomelet::testing {
namespace {

// A button and a rectangle on the master page over a red window background, a green page that shows
// the master page, and a page object beside it.
constexpr std::string_view Publication = "TITLE=Master\n"
                                         "SCREENWIDTH=400\n"
                                         "SCREENHEIGHT=300\n"
                                         "BKNDCOLOR=255\n"
                                         "MASTERPAGE\n"
                                         "OBJECTTYPE=3\n"
                                         "NAME=Home\n"
                                         "X=250\nY=200\nW=80\nH=24\n"
                                         "TEXT=Home\n"
                                         "OBJACTION=SetVar \"[Clicked]\" \"[Clicked][Self],\"\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Band\n"
                                         "X=0\nY=280\nW=400\nH=20\n"
                                         "FILLCOLOR=16776960\n"
                                         "NEWPAGE=One\n"
                                         "PAGECOLOR=65280\n"
                                         "OBJECTTYPE=3\n"
                                         "NAME=Own\n"
                                         "X=10\nY=10\nW=80\nH=24\n"
                                         "TEXT=Own\n"
                                         "OBJACTION=SetVar \"[Clicked]\" \"[Clicked][Self],\"\n"
                                         "NEWPAGE=Two\n"
                                         "PAGECOLOR=16711680\n";

class MasterPageObjectsTest : public ScriptedWindowFixture {
protected:
    void expectMasterButtonWorks(int page) {
        SCOPED_TRACE(page);
        // Before the grab, which would lay out what is pending.
        const TTomeletObj* home = FindObject(window_->pageList(), {}, "Home").object;
        for (const QPoint at : {QPoint(251, 201), QPoint(290, 212), QPoint(329, 223)})
            EXPECT_EQ(owningObject(window_->childAt(at)), home)
                << "nothing takes the pointer at " << at.x() << "," << at.y();
        const QImage image = window_->grab().toImage();
        const int pageColour = page == 1 ? 65280 : 16711680;
        EXPECT_NE(colourAt(image, 290, 212), pageColour) << "the button's face is covered";
        EXPECT_NE(colourAt(image, 251, 201), pageColour) << "the button's frame is covered";
        EXPECT_EQ(colourAt(image, 200, 150), pageColour);
        EXPECT_EQ(colourAt(image, 390, 290), 16776960) << "the master rectangle is covered";

        run("SetVar \"[Clicked]\" \"\"\nSetMousePos \"290\" \"212\"\nClickMouse\n"
            "SetMousePos \"20\" \"20\"\nClickMouse");
        const std::string expected = page == 1 ? "Home,Own," : "Home,";
        EXPECT_TRUE(processUntil([&] { return variable("Clicked") == expected; }))
            << variable("Clicked");
    }

    void showPage(int page) {
        run("GotoPageNum \"" + std::to_string(page) + "\"");
        ASSERT_TRUE(processUntil([this, page] { return this->page() == page; }));
    }
};

// The master objects lie above the page's background wherever the page takes them, are drawn
// whole and take the pointer: on the first page shown and after page changes.
TEST_F(MasterPageObjectsTest, MasterButtonIsDrawnWholeAndTakesClicksOnEveryPage) {
    createScriptedWindow(Publication);
    showAndStart();
    expectMasterButtonWorks(1);
    showPage(2);
    expectMasterButtonWorks(2);
    showPage(1);
    expectMasterButtonWorks(1);
}

} // namespace
} // namespace tomelet::testing
