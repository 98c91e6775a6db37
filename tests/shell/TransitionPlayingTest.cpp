// Page changes and objects shown or hidden with an effect play it on screen, frame by frame.

#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QChildEvent>

namespace tomelet::testing {
namespace {

using testing::colourAt;

constexpr std::string_view Publication = "TITLE=Transitions\n"
                                         "SCREENWIDTH=120\n"
                                         "SCREENHEIGHT=80\n"
                                         "SHOWERRORS=No\n"
                                         "NEWPAGE=One\n"
                                         "PAGECOLOR=255\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Box\n"
                                         "X=20\nY=20\nW=40\nH=30\n"
                                         "FILLCOLOR=16711680\nVISIBLE=No\n"
                                         "NEWPAGE=Two\n"
                                         "PAGECOLOR=65280\n"
                                         "PAGEEFFECT=Wipe Right\n"
                                         "EFFECTSPEED=0\n"
                                         "OBJECTTYPE=5\n"
                                         "NAME=Elsewhere\n"
                                         "X=0\nY=0\nW=10\nH=10\n";

// Counts the paints of the layers that transitions put over the window: each is one frame
// that reached the screen.
class LayerPaints final : public QObject {
public:
    explicit LayerPaints(QWidget& window) { window.installEventFilter(this); }
    int count = 0;
    // Where the last layer lay in the window.
    QRect geometry;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        else if (event->type() == QEvent::Paint && watched->parent() != nullptr) {
            ++count;
            geometry = static_cast<QWidget*>(watched)->geometry();
        }
        return false;
    }
};

class TransitionPlayingTest : public ScriptedWindowFixture {
protected:
    TransitionPlayingTest() {
        createScriptedWindow(Publication);
        showAndStart();
    }

    TTomeletObj& object(std::string_view name) {
        return *FindObject(window_->pageList(), {}, name).object;
    }
    int shownColour(int x, int y) const { return colourAt(window_->grab().toImage(), x, y); }
};

TEST_F(TransitionPlayingTest, APageWithAnEffectIsShownFrameByFrame) {
    LayerPaints paints(*window_);
    run("GotoPage \"Two\"");
    EXPECT_EQ(page(), 2);
    // The layer shows the old page once, then 120 pixels wiped in steps of 14: 9 frames.
    EXPECT_EQ(paints.count, 10);
    processUntil([] { return false; }, 50);
    EXPECT_EQ(shownColour(60, 40), 0x00FF00);

    paints.count = 0;
    run("GotoPage \"One\"");
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(paints.count, 0) << "page One has no effect";
}

TEST_F(TransitionPlayingTest, ObjectsAppearAndDisappearThroughTheirEffect) {
    LayerPaints paints(*window_);
    run("ShowObject \"Box\" \"Fade\" \"0\"");
    EXPECT_TRUE(object("Box").VisibleState());
    // The old look, seven blends and the closing copy.
    EXPECT_EQ(paints.count, 9);
    processUntil([] { return false; }, 50);
    EXPECT_EQ(shownColour(40, 35), 0xFF0000);

    paints.count = 0;
    run("HideObject \"Box\" \"Split Vertical\" \"3\"");
    EXPECT_FALSE(object("Box").VisibleState());
    EXPECT_GT(paints.count, 2);
    processUntil([] { return false; }, 50);
    EXPECT_EQ(shownColour(40, 35), 0x0000FF);

    paints.count = 0;
    run("ShowObject \"Box\" \"\" \"\"");
    EXPECT_TRUE(object("Box").VisibleState());
    EXPECT_EQ(paints.count, 0) << "without an effect nothing is animated";
}

TEST_F(TransitionPlayingTest, AnObjectOfAPageNotShownChangesWithoutItsEffect) {
    LayerPaints paints(*window_);
    run("HideObject \"Elsewhere\" \"Circle\" \"0\"");
    EXPECT_FALSE(object("Elsewhere").VisibleState());
    EXPECT_EQ(paints.count, 0);
}

// A page wider than the work area scrolls inside the window; its transition covers only what
// the window shows of it.
using TransitionOnWidePageTest = ScriptedWindowFixture;

TEST_F(TransitionOnWidePageTest, PlaysOverThePartOfThePageTheWindowShows) {
    const int width = workArea().width() + 500;
    createScriptedWindow("TITLE=Wide\nSCREENWIDTH=" + std::to_string(width) +
                         "\nSCREENHEIGHT=60\nNEWPAGE=One\nPAGECOLOR=255\nNEWPAGE=Two\n"
                         "PAGECOLOR=65280\nPAGEEFFECT=Wipe Right\nEFFECTSPEED=0\n");
    showAndStart();
    ASSERT_LT(window_->width(), width);
    LayerPaints paints(*window_);
    run("GotoPage \"Two\"");
    EXPECT_GT(paints.count, 1);
    EXPECT_TRUE(window_->rect().contains(paints.geometry)) << paints.geometry.width();
    EXPECT_EQ(paints.geometry.left(), 0);
}

} // namespace
} // namespace tomelet::testing
