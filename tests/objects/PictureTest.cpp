/*
 * Tests TTomeletPicture through PictureFixture. Most tests create a picture at PictureArea from
 * keys, show the pages, then check reads, rendered pixels or the environment's counters. Those
 * counters are the script runs and the number of image decodes. The covered behaviour includes key
 * limits and see-through rules, scroll box life and scrolling, pan dragging, click and hover
 * scripts, cursors, and examining a file. It also covers file names built from variables, broken
 * files, and how the image cache decodes and holds pictures.
 */
#include "objects/pictures/TTomeletPictureBox.h"
#include "objects/pictures/TTomeletScrollBox.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtCursors.h"
#include "tests/support/PictureFixture.h"
#include "tests/support/ReferenceImage.h"

#include <QScrollBar>

namespace tomelet::testing {
namespace {

using Key = PublicationKey;

// With a one-pixel border the drawing area is 98 x 78, which is where the scroll box is placed.
const QRect PictureArea(20, 20, 100, 80);

class PictureTest : public PictureFixture {
protected:
    // The quadrants at 400 %: 160 x 120 in a drawing area of 98 x 78.
    TTomeletPicture& scrolled(ObjectKeys keys = {}) {
        // Appended after the caller's keys.
        keys.push_back({Key::ScrollBar, "Yes"});
        keys.push_back({Key::PictureZoomFactor, "400"});
        TTomeletPicture& made = picture(PictureArea, "quadrants.png", keys);
        pages_->show();
        return made;
    }

    // Whether every pixel of the drawing area shows the fill colour.
    bool showsOnlyTheFill(const TTomeletPicture& shown) {
        const QImage page = render();
        // Inset by one pixel so the border is not compared.
        const QRect area = shown.geometry().adjusted(1, 1, -1, -1);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (page.pixelColor(x, y) != toQColor(PictureFill)) return false;
        return true;
    }
};

TEST_F(PictureTest, KeysAreReadWithTheirLimits) {
    struct Case {
        const char* what;
        ObjectKeys keys;
        std::function<bool(const TTomeletPicture&)> holds;
    };
    const Case cases[] = {
        {"defaults",
         {},
         [](const TTomeletPicture& p) {
             // Defaults: normal mode, 100 %, not centred, no transparent colour, full opacity, and
             // every switch off.
             return p.PaintMode() == TPicturePaintModes::pNormal && p.ZoomFactor() == 100 &&
                    !p.Centered() && p.TransColor() == RegionColour::None && p.Opacity() == 255 &&
                    !p.ResampleMode() && !p.ScrollBars() && !p.MouseScrollable();
         }},
        {"zoom below ten percent",
         {{Key::PictureZoomFactor, "5"}},
         [](const TTomeletPicture& p) { return p.ZoomFactor() == 10; }},
        {"negative zoom",
         {{Key::PictureZoomFactor, "-150"}},
         [](const TTomeletPicture& p) { return p.ZoomFactor() == 150; }},
        {"paint mode out of range ignored",
         {{Key::PictureStyle, "2"}, {Key::PictureStyle, "7"}},
         [](const TTomeletPicture& p) {
             // The later style 7 is out of range and ignored, so the earlier 2 stays in force.
             return p.PaintMode() == TPicturePaintModes::pStretchAspect;
         }},
        {"opacity clamped up",
         {{Key::Opacity, "0"}},
         [](const TTomeletPicture& p) { return p.Opacity() == 1; }},
        {"opacity clamped down",
         {{Key::Opacity, "300"}},
         [](const TTomeletPicture& p) { return p.Opacity() == 255; }},
        {"switches and colour",
         {{Key::Centered, "Yes"},
          {Key::Resample, "yes"},
          {Key::ScrollBar, "YES"},
          {Key::PictureMousePan, "Yes"},
          {Key::PictureTransparentColour, "536870912"}},
         [](const TTomeletPicture& p) {
             return p.Centered() && p.ResampleMode() && p.ScrollBars() && p.MouseScrollable() &&
                    p.TransColor() == RegionColour::Own;
         }},
    };
    for (const Case& each : cases)
        EXPECT_TRUE(each.holds(picture(PictureArea, "quadrants.png", each.keys))) << each.what;
}

// Mouse panning, or scroll bars that are actually shown, force a solid fill and a non-transparent
// object. This holds at creation and when setLook later asks for see-through. The fill pattern 5
// is kept; only the transparency is refused. A stretched picture never shows its bars and stays
// see-through.
TEST_F(PictureTest, APicturePannedOrScrolledStaysSolid) {
    struct Case {
        const char* what;
        ObjectKeys keys;
        bool keepsSeeThrough;
    };
    const Case cases[] = {
        {"plain", {}, true},
        {"panned with the mouse", {{Key::PictureMousePan, "Yes"}}, false},
        {"with scroll bars", {{Key::ScrollBar, "Yes"}}, false},
        {"stretched with scroll bars, which it never shows",
         {{Key::ScrollBar, "Yes"}, {Key::PictureStyle, "1"}},
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        TTomeletPicture& made =
            picture(PictureArea, "quadrants.png", each.keys, ObjectLook::HollowFill);
        EXPECT_EQ(made.look().fillPattern,
                  each.keepsSeeThrough ? ObjectLook::HollowFill : ObjectLook::SolidFill);
        EXPECT_EQ(made.IsTransparent(), each.keepsSeeThrough);

        ObjectLook seeThrough = made.look();
        seeThrough.fillPattern = 5;
        seeThrough.transparent = true;
        made.setLook(seeThrough);
        EXPECT_EQ(made.look().fillPattern, 5);
        EXPECT_EQ(made.look().transparent, each.keepsSeeThrough);
        EXPECT_EQ(made.IsTransparent(), each.keepsSeeThrough);
    }
}

// The scroll box exists only while the page shows. Leaving the page destroys it, so the scroll
// position 40,20 is lost and the new box starts at 0,0.
TEST_F(PictureTest, TheScrollBoxLivesWhileThePageShows) {
    TTomeletPicture& made = scrolled();
    EXPECT_EQ(made.ScrollBox(), nullptr);
    showPage(made);
    ASSERT_NE(made.ScrollBox(), nullptr);
    TTomeletScrollBox& box = *made.ScrollBox();
    EXPECT_EQ(box.geometry(), QRect(1, 1, 98, 78));
    EXPECT_TRUE(box.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(box.verticalScrollBar()->isVisible());
    EXPECT_EQ(box.scrollPosition(), QPoint(0, 0));

    box.setScrollPosition({40, 20});
    made.ObjPageLeave();
    EXPECT_EQ(made.ScrollBox(), nullptr);
    showPage(made);
    ASSERT_NE(made.ScrollBox(), nullptr);
    EXPECT_EQ(made.ScrollBox()->scrollPosition(), QPoint(0, 0));

    // At a tenth the picture fits: no bars.
    made.setZoomFactor(10);
    EXPECT_FALSE(made.ScrollBox()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(made.ScrollBox()->verticalScrollBar()->isVisible());
}

// With the marquee on, only a scroll box inside the visible page takes the Tab key; the one parked
// at x -300 takes no focus. After the marquee is turned off, laying out again drops the Tab focus.
TEST_F(PictureTest, TheScrollBoxTakesTheTabKeyInTheVisibleAreaWithTheMarqueeOn) {
    environment_.marquee = true;
    TTomeletPicture& inside = scrolled();
    TTomeletPicture& parked = picture({-300, 20, 100, 80}, "quadrants.png",
                                      {{Key::ScrollBar, "Yes"}, {Key::PictureZoomFactor, "400"}});
    showPage(inside);
    showPage(parked);
    EXPECT_TRUE(inside.ScrollBox()->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(parked.ScrollBox()->focusPolicy(), Qt::NoFocus);
    environment_.marquee = false;
    inside.ObjLayout();
    EXPECT_EQ(inside.ScrollBox()->focusPolicy(), Qt::NoFocus);
}

// The scroll position scales with the zoom. 40,20 at 800 % becomes 20,10 at 400 %, and then 20 ×
// 600 / 400 = 30 and 10 × 600 / 400 = 15 at 600 %.
TEST_F(PictureTest, ZoomingKeepsTheScrolledPlaceInThePicture) {
    TTomeletPicture& made = scrolled();
    showPage(made);
    made.setZoomFactor(800);
    made.ScrollBox()->setScrollPosition({40, 20});
    made.setZoomFactor(400);
    EXPECT_EQ(made.ScrollBox()->scrollPosition(), QPoint(20, 10));
    made.setZoomFactor(600);
    EXPECT_EQ(made.ScrollBox()->scrollPosition(), QPoint(30, 15));
}

TEST_F(PictureTest, OnlyANormalPictureGetsAScrollBox) {
    // Every non-normal style gets no scroll box, even though scrolled() asks for bars.
    for (const char* mode : {"1", "2", "3", "4", "5", "6"}) {
        TTomeletPicture& made = scrolled({{Key::PictureStyle, mode}});
        showPage(made);
        EXPECT_EQ(made.ScrollBox(), nullptr) << mode;
    }
}

TEST_F(PictureTest, DraggingPansThePictureWithinItsLimits) {
    // 80 x 60 at 200 % in a 50 x 50 object with a one-pixel border: limits 32 and 12.
    TTomeletPicture& made =
        picture({20, 20, 50, 50}, "quadrants.png",
                {{Key::PictureMousePan, "Yes"}, {Key::PictureZoomFactor, "200"}});
    pages_->show();
    press(made, {25, 25});
    // The mouse moved 10 left and 5 up, and the pan grows by as much.
    moveTo(made, {15, 20});
    EXPECT_EQ(made.panOffset(), QPoint(10, 5));
    const QImage panned = render();
    // The picture moved ten pixels left and five up: its quarters meet at 40 - 10 and 30 - 5.
    EXPECT_EQ(panned.pixelColor(21 + 29, 21), QColor(Qt::red));
    EXPECT_EQ(panned.pixelColor(21 + 30, 21), QColor(Qt::yellow));
    EXPECT_EQ(panned.pixelColor(21, 21 + 24), QColor(Qt::red));
    EXPECT_EQ(panned.pixelColor(21, 21 + 25), QColor(Qt::blue));
    EXPECT_TRUE(
        matchesReference(panned.copy(16, 16, 58, 58), "tests/objects/reference", "picture-panned"));
    // Dragging far beyond the limits clamps the pan to 32,12 one way and to 0,0 the other way.
    moveTo(made, {-200, -200});
    EXPECT_EQ(made.panOffset(), QPoint(32, 12));
    moveTo(made, {300, 300});
    EXPECT_EQ(made.panOffset(), QPoint(0, 0));
    release(made, {300, 300});
    // After the release, moving no longer pans.
    moveTo(made, {0, 0});
    EXPECT_EQ(made.panOffset(), QPoint(0, 0));
}

TEST_F(PictureTest, DraggingTheScrollBoxSurfaceScrolls) {
    TTomeletPicture& made = scrolled({{Key::PictureMousePan, "Yes"}});
    showPage(made);
    TTomeletPictureBox& surface = made.ScrollBox()->surface();
    // Moving 30 left and 10 up scrolls to 30,10. Dragging far right and down clamps at 0,0.
    press(surface, {50, 50});
    moveTo(surface, {20, 40});
    EXPECT_EQ(made.ScrollBox()->scrollPosition(), QPoint(30, 10));
    moveTo(surface, {500, 500});
    EXPECT_EQ(made.ScrollBox()->scrollPosition(), QPoint(0, 0));
    release(surface, {500, 500});
}

TEST_F(PictureTest, ClicksAndHoverRunTheirScripts) {
    TTomeletPicture& made = picture(PictureArea, "quadrants.png",
                                    {{Key::Action, "Clicked"},
                                     {Key::RightClickAction, "Right"},
                                     {Key::EnterAction, "In"},
                                     {Key::ExitAction, "Out"}});
    pages_->show();
    enter(made);
    click(made);
    click(made, Qt::RightButton);
    leave(made);
    // A release outside clicks nothing.
    press(made);
    release(made, {500, 500});
    processPosted();
    std::vector<std::pair<std::string, int>> runs;
    for (const ObjectScriptRun& run : environment_.runs)
        runs.push_back({run.script, run.source});
    // The expected order puts both hover scripts ahead of the clicks, although the clicks happened
    // between enter and leave. The source numbers are 1 for click, 2 for right click, 3 for enter
    // and 4 for exit.
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{
                        {"In", 3}, {"Out", 4}, {"Clicked", 1}, {"Right", 2}}));

    environment_.runs.clear();
    // A disabled picture runs no hover scripts.
    made.setEnabledState(false);
    enter(made);
    leave(made);
    EXPECT_TRUE(environment_.runs.empty());
}

TEST_F(PictureTest, WithAScrollBoxItsSurfaceClicks) {
    TTomeletPicture& made = scrolled({{Key::Action, "Clicked"}, {Key::RightClickAction, "Right"}});
    showPage(made);
    // Once the scroll box covers the picture, a click on the picture itself runs nothing.
    click(made);
    processPosted();
    EXPECT_TRUE(environment_.runs.empty());
    click(made.ScrollBox()->surface());
    click(made.ScrollBox()->surface(), Qt::RightButton);
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 2u);
    EXPECT_EQ(environment_.runs[0].script, "Clicked");
    EXPECT_EQ(environment_.runs[1].script, "Right");
}

TEST_F(PictureTest, TheCursorTellsWhatTheMouseCanDo) {
    struct Case {
        const char* what;
        ObjectKeys keys;
        Qt::CursorShape shape;
    };
    // The application cursor means nothing to do, the hot-spot cursor means a click action, and
    // panning shows the size-all cursor, which also wins over a click.
    const Case cases[] = {
        {"nothing to do", {}, QtCursors::instance().cursor(CursorSlot::Application).shape()},
        {"a click action",
         {{Key::Action, "Go"}},
         QtCursors::instance().cursor(CursorSlot::HotSpot).shape()},
        {"panning wins over a click",
         {{Key::Action, "Go"}, {Key::PictureMousePan, "Yes"}},
         Qt::SizeAllCursor},
    };
    for (const Case& each : cases)
        EXPECT_EQ(picture(PictureArea, "quadrants.png", each.keys).cursor().shape(), each.shape)
            << each.what;

    TTomeletPicture& made = scrolled({{Key::PictureMousePan, "Yes"}});
    showPage(made);
    // The scroll box surface shows the pan cursor too.
    EXPECT_EQ(made.ScrollBox()->surface().cursor().shape(), Qt::SizeAllCursor);
}

// FileExists, HasAlphaMask and the image size come without a decode, and a missing file gives 0 x
// 0.
TEST_F(PictureTest, ExaminingTellsWhatTheFileHolds) {
    TTomeletPicture& plain = picture(PictureArea, "quadrants.png");
    EXPECT_TRUE(plain.FileExists());
    EXPECT_FALSE(plain.HasAlphaMask());
    EXPECT_EQ(QSize(plain.ImageWidth(), plain.ImageHeight()), QSize(40, 30));
    TTomeletPicture& alpha = picture(PictureArea, "alpha.png");
    EXPECT_TRUE(alpha.HasAlphaMask());
    TTomeletPicture& missing = picture(PictureArea, "missing.png");
    EXPECT_FALSE(missing.FileExists());
    EXPECT_EQ(QSize(missing.ImageWidth(), missing.ImageHeight()), QSize(0, 0));
    // No file decoded for finding out.
    EXPECT_EQ(environment_.decodes, 0);
}

// Variables in the file name are resolved, and the surrounding spaces still find the file. Only a
// change to a variable the name uses, matched in any case, loads again. ImageFile keeps the raw
// text.
TEST_F(PictureTest, AFileNameWithAVariableFollowsIt) {
    savePicture("wide.png", QImage(70, 20, QImage::Format_RGB32));
    VariableStore& variables = environment_.variables();
    variables.SetVariable("[Folder]", folder_.folder());
    variables.SetVariable("[Which]", "quadrants");
    ObjectDefinition made = definition(ObjectType::Picture, "Named", PictureArea);
    addKey(made, Key::FileName, " [Folder][Which].png ");
    TTomeletPicture& named = create<TTomeletPicture>(made);
    EXPECT_EQ(named.ImageWidth(), 40);

    variables.SetVariable("[Which]", "wide");
    named.ObjVarChanged("[OTHER]", "x");
    EXPECT_EQ(named.ImageWidth(), 40);
    named.ObjVarChanged("[WHICH]", "wide");
    EXPECT_EQ(named.ImageWidth(), 70);

    // Changed while the page was away: entering it looks again.
    variables.SetVariable("[Which]", "alpha");
    named.ObjPageEnter();
    EXPECT_TRUE(named.HasAlphaMask());
    EXPECT_EQ(named.ImageFile(), " [Folder][Which].png ");
}

// The broken variants are: half the file, the first 40 bytes, plain text, nothing, every 7th byte
// from 60 altered, and a folder with the name. Each is tried in normal, stretch and tile mode with
// a transparent colour, and every one must leave only the fill. Each picture is deleted before the
// next one is made.
TEST_F(PictureTest, AMissingOrBrokenFileDrawsNothing) {
    const std::string png = readFile(folder_ / "quadrants.png");
    writeFile(folder_ / "truncated.png", png.substr(0, png.size() / 2));
    writeFile(folder_ / "header-only.png", png.substr(0, 40));
    writeFile(folder_ / "garbage.png", "this is no picture at all");
    writeFile(folder_ / "empty.png", "");
    std::string corrupt = png;
    for (std::size_t at = 60; at < corrupt.size(); at += 7)
        corrupt[at] = char(corrupt[at] ^ 0x5A);
    writeFile(folder_ / "corrupt.png", corrupt);
    std::filesystem::create_directory(folder_ / "folder.png");
    for (const char* name : {"missing.png", "truncated.png", "header-only.png", "garbage.png",
                             "empty.png", "corrupt.png", "folder.png"}) {
        SCOPED_TRACE(name);
        for (const char* mode : {"0", "1", "3"}) {
            TTomeletPicture& broken =
                picture(PictureArea, name,
                        {{Key::PictureStyle, mode}, {Key::PictureTransparentColour, "255"}});
            pages_->show();
            showPage(broken);
            EXPECT_TRUE(showsOnlyTheFill(broken)) << mode;
            delete &broken;
        }
    }
}

// The 302 x 302 object leaves 300 x 300 inside its border. 400 x 300 scaled by 0.75 gives 300 x
// 225, so row 224 is the last red row and column 299 the last red column. ImageWidth still reports
// the file's 400.
TEST_F(PictureTest, AnAutomaticPictureTooLargeIsShrunkInProportion) {
    QImage large(400, 300, QImage::Format_RGB32);
    large.fill(Qt::red);
    savePicture("large.png", large);
    TTomeletPicture& made = picture({10, 10, 302, 302}, "large.png", {{Key::PictureStyle, "6"}});
    pages_->show();
    const QImage page = render();
    EXPECT_EQ(page.pixelColor(11 + 299, 11 + 224), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(11 + 299, 11 + 225), toQColor(PictureFill));
    EXPECT_EQ(page.pixelColor(11, 11 + 225), toQColor(PictureFill));
    EXPECT_EQ(made.ImageWidth(), 400);
}

// With room for one image, the two pictures share a single decode. alpha.png is a second decode,
// yet the shown picture is held and page two needs none. Once both pages are left, loading
// other.png pushes it out, leaving one entry. Showing page two again decodes it once more:
// quadrants, alpha, other, quadrants makes 4.
TEST_F(PictureTest, APictureOnManyPagesIsDecodedOnceAndHeldWhileItShows) {
    environment_.images().SetCapacity(1);
    pages_->insertPage("Two", 2);
    TTomeletPicture& first = picture(PictureArea, "quadrants.png", {}, ObjectLook::SolidFill, 1);
    TTomeletPicture& second = picture(PictureArea, "quadrants.png", {}, ObjectLook::SolidFill, 2);
    showPage(first);
    render(1);
    EXPECT_EQ(environment_.decodes, 1);

    // Another picture would push the shown one out of a cache of one; held, it stays.
    ASSERT_TRUE(environment_.images().GetImage(file("alpha.png"), nullptr, false,
                                               RegionColour::None, -1, -1));
    EXPECT_EQ(environment_.decodes, 2);
    showPage(second);
    render(2);
    EXPECT_EQ(environment_.decodes, 2);

    // Once no page shows it, it may go.
    first.ObjPageLeave();
    second.ObjPageLeave();
    savePicture("other.png", QImage(5, 5, QImage::Format_RGB32));
    ASSERT_TRUE(environment_.images().GetImage(file("other.png"), nullptr, false,
                                               RegionColour::None, -1, -1));
    EXPECT_EQ(environment_.images().count(), 1u);
    render(2);
    EXPECT_EQ(environment_.decodes, 4);
}

// The cache entry asked for at the shown size 98 x 78 holds an image of that size, and the file
// was decoded once.
TEST_F(PictureTest, AStretchedLargePictureIsDecodedAtTheShownSize) {
    QImage large(1000, 800, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    savePicture("large.png", large);
    TTomeletPicture& made = picture(PictureArea, "large.png", {{Key::PictureStyle, "1"}});
    pages_->show();
    showPage(made);
    render();
    const std::optional<CachedImage> cached = environment_.images().GetImage(
        file("large.png"), nullptr, false, RegionColour::None, -1, -1, ShownSize{98, 78});
    ASSERT_TRUE(cached);
    EXPECT_EQ(QSize(cached->image->width(), cached->image->height()), QSize(98, 78));
    EXPECT_EQ(environment_.decodes, 1);
}

} // namespace
} // namespace tomelet::testing
