// The pop-ups' geometry, looks and answers: balloons, sticky notes and menus.

#include "tests/support/ReferenceImage.h"
#include "tests/windows/ModalDialogDriver.h"
#include "windows/PopUpBalloon.h"
#include "windows/PopUpImage.h"
#include "windows/PopUpMenu.h"
#include "windows/PopUpStickyNote.h"
#include "windows/ScreenPlacement.h"

#include <QChildEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace tomelet::testing {
namespace {

// Folder that holds the reference pictures the balloon and note looks are compared with.
constexpr const char* ReferenceFolder = "tests/windows/reference";
// An 800 × 600 work area at the origin, shared by the layout cases so that its edges fall at known
// coordinates.
const QRect workArea(0, 0, 800, 600);

// The balloon is centred above its target: x = 300 − 56 / 2 = 272 and y = 300 − 52 = 248. Near the
// top it drops to y 0 with the stem on top. Near a side it is pushed inside, to 800 − 56 = 744 or
// to 0. The stem then shifts 18 towards the point, though the point lies 23 or 26 pixels from the
// balloon's centre.
TEST(BalloonLayoutTest, SitsAboveItsPointUnlessTheScreenEndsAndItsStemPointsThere) {
    struct Case {
        const char* name;
        QPoint target;
        QRect geometry;
        StemSide stem;
        int stemOffset;
    } cases[] = {
        // 40 x 20 of text: 56 wide, 20 + 16 + 16 = 52 high.
        {"above the point", {300, 300}, {272, 248, 56, 52}, StemSide::Bottom, 0},
        {"near the top: stem on top", {300, 10}, {272, 0, 56, 52}, StemSide::Top, 0},
        {"near the right edge", {795, 300}, {744, 248, 56, 52}, StemSide::Bottom, 18},
        {"near the left edge", {2, 300}, {0, 248, 56, 52}, StemSide::Bottom, -18},
    };
    for (const Case& row : cases) {
        const BalloonLayout layout = layoutBalloon({40, 20}, row.target, workArea);
        EXPECT_EQ(layout.geometry, row.geometry) << row.name;
        EXPECT_EQ(layout.stem, row.stem) << row.name;
        EXPECT_EQ(layout.stemOffset, row.stemOffset) << row.name;
    }
    // A 2-pixel text would give 2 + 16 = 18, so the width is raised to 25.
    EXPECT_EQ(layoutBalloon({2, 10}, {100, 100}, workArea).geometry.width(), 25)
        << "never narrower than 25";
}

TEST(StickyNoteLayoutTest, CentresOnThePageAndWrapsToANarrowWorkArea) {
    // The measured text height: 20 on one line, and 60 once a wrap width is given.
    const auto height = [](int wrapWidth) { return wrapWidth > 0 ? 60 : 20; };
    // The values -1, -1 centre the note in the 400 × 300 rectangle at (50, 40). Its width is 100 +
    // 16 = 116 and its height 20 + 16 = 36, with no wrapping.
    const StickyNoteLayout centred =
        layoutStickyNote(100, height, -1, -1, {50, 40}, {400, 300}, workArea);
    EXPECT_EQ(centred.geometry, QRect(50 + 200 - 58, 40 + 150 - 18, 116, 36));
    EXPECT_EQ(centred.wrapWidth, 0);
    // A text 900 wide does not fit. The note starts at (10, 10) and takes 800 − 10 = 790. It wraps
    // its text at 790 − 16 = 774 and grows to 60 + 16 = 76 high.
    const StickyNoteLayout wrapped =
        layoutStickyNote(900, height, 10, 10, {0, 0}, {400, 300}, workArea);
    EXPECT_EQ(wrapped.geometry, QRect(10, 10, 790, 76)) << "as wide as the work area less 10";
    EXPECT_EQ(wrapped.wrapWidth, 790 - 16);
}

TEST(ScreenPlacementTest, KeepsPopUpsInsideTheWorkArea) {
    // keepInWorkArea moves a rectangle back inside without resizing it, so (780, 590) becomes
    // (750, 550).
    EXPECT_EQ(keepInWorkArea({-5, -5, 50, 50}, workArea), QRect(0, 0, 50, 50));
    EXPECT_EQ(keepInWorkArea({780, 590, 50, 50}, workArea), QRect(750, 550, 50, 50));
    EXPECT_EQ(keepInWorkArea({10, 10, 900, 50}, workArea), QRect(0, 10, 900, 50))
        << "never past the left edge";
    const QRect desktop(0, 0, 1000, 700);
    // A given position gets the offset (5, 5) added. The value -1 centres the window on the work
    // area: (800 − 100) / 2 = 350 and (600 − 50) / 2 = 275. A window wider than the work area uses
    // the desktop instead, giving x = (1000 − 900) / 2 = 50 and moving y from 680 up to 700 − 50 =
    // 650. A window larger than the desktop is cut down to the desktop's size.
    EXPECT_EQ(placeFloatingWindow({100, 50}, 10, 20, {5, 5}, workArea, desktop),
              QRect(15, 25, 100, 50));
    EXPECT_EQ(placeFloatingWindow({100, 50}, -1, -1, {5, 5}, workArea, desktop),
              QRect(350, 275, 100, 50));
    EXPECT_EQ(placeFloatingWindow({900, 50}, -1, 680, {0, 0}, workArea, desktop),
              QRect(50, 650, 900, 50))
        << "wider than the work area: centred on the desktop; moved up onto it";
    EXPECT_EQ(placeFloatingWindow({2000, 900}, 0, 0, {0, 0}, workArea, desktop),
              QRect(0, 0, 1000, 700));
    // For x = -1, placeFixedWindow centres the window in the 100-wide rectangle: (100 − 20) / 2 =
    // 40. For y it adds the offset's 4 to 7, giving 11.
    EXPECT_EQ(placeFixedWindow({20, 10}, -1, 7, {3, 4}, {0, 0, 100, 50}), QPoint(40, 11));
}

// A fixed backdrop in place of the screen, so the pictures hold on any display.
QImage checkedBackdrop(QSize size) {
    QImage backdrop(size, QImage::Format_RGB32);
    // Squares of 8 × 8 pixels alternate between the two colours, so any see-through pixel shows a
    // known colour.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            backdrop.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(40, 90, 160) : qRgb(200, 60, 60));
    return backdrop;
}

TEST(PopUpLookTest, BalloonsAndNotesMatchTheirReferencePictures) {
    AnsweredDialogs fonts;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    for (const StemSide side : {StemSide::Bottom, StemSide::Top}) {
        TTomeletBalloon balloon(nullptr, QStringLiteral("Speech"), side, -10);
        balloon.setFont(font);
        balloon.resize(80, 48);
        balloon.setBackdrop(checkedBackdrop(balloon.size()));
        const QImage image = balloon.grab().toImage();
        EXPECT_TRUE(matchesReference(image, ReferenceFolder,
                                     side == StemSide::Top ? "balloon-top" : "balloon-bottom"));
        EXPECT_EQ(QColor(image.pixel(10, side == StemSide::Top ? 32 : 16)),
                  TTomeletBalloon::backgroundColour())
            << "the body is cream";
        EXPECT_EQ(image.pixel(0, 0), checkedBackdrop(balloon.size()).pixel(0, 0))
            << "the corner shows what lay beneath";
    }
    TTomeletStickyNote note(nullptr, QStringLiteral("Remember"), 5);
    note.setFont(font);
    note.resize(90, 40);
    const QImage image = note.grab().toImage();
    EXPECT_TRUE(matchesReference(image, ReferenceFolder, "sticky-note"));
    EXPECT_EQ(QColor(image.pixel(0, 0)), TTomeletStickyNote::frameColour());
    EXPECT_EQ(QColor(image.pixel(45, 38)), QColor(148, 148, 148)) << "the shadow band";
}

// Counts the paints of the layers a transition puts over the pop-up: one a frame.
class EffectFrames final : public QObject {
public:
    explicit EffectFrames(QWidget& popUp) { popUp.installEventFilter(this); }
    int count = 0;

protected:
    // Every child added to the pop-up gets this same filter. Paints are counted only for objects
    // that have a parent, which leaves out the pop-up itself because it is made without one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        else if (event->type() == QEvent::Paint && watched->parent() != nullptr)
            ++count;
        return false;
    }
};

TEST(PopUpImageTest, AnEffectPlaysFrameByFrameFromWhatLayBehindToThePicture) {
    AnsweredDialogs answered;
    QImage picture(60, 40, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    TPopUpImageForm wiped(nullptr, picture, "Wipe Right", 0);
    EffectFrames frames(wiped);
    // With a display time of 300 and no click, showAt reports Cancelled. By then the wipe has
    // painted more than two frames, captured what lay behind at the picture's size, and ended on
    // the picture, red at the far corner.
    EXPECT_EQ(wiped.showAt({100, 100, 60, 40}, 300), PopUpResult::Cancelled);
    EXPECT_EQ(wiped.behind().size(), QSize(60, 40));
    EXPECT_GT(frames.count, 2);
    EXPECT_EQ(wiped.grab().toImage().pixelColor(59, 39), QColor(Qt::red));

    TPopUpImageForm plain(nullptr, picture, "", 0);
    EffectFrames none(plain);
    // Without an effect name no layer is added, so no frames are counted.
    EXPECT_EQ(plain.showAt({100, 100, 60, 40}, 100), PopUpResult::Cancelled);
    EXPECT_EQ(none.count, 0);
}

TEST(PopUpImageTest, TransparentShowsOnlyWhatIsNotThePicturesOwnTransparentColour) {
    AnsweredDialogs answered;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    // The picture is green all round, with a red block from (5, 2) to (14, 7). The bottom-left
    // pixel is green, so green is keyed out and only the block stays in the mask.
    for (int x = 5; x < 15; ++x)
        for (int y = 2; y < 8; ++y)
            picture.setPixel(x, y, qRgb(200, 0, 0));
    TPopUpImageForm keyed(nullptr, picture, "transparent", 0);
    EXPECT_TRUE(keyed.mask().contains({10, 5}));
    EXPECT_FALSE(keyed.mask().contains({1, 1})) << "the bottom-left pixel's colour is see-through";
    TPopUpImageForm opaque(nullptr, picture, "", 0);
    EXPECT_TRUE(opaque.mask().isEmpty()) << "without Transparent the whole picture shows";
}

TEST(PopUpBalloonTest, ADisplayTimeDismissesAndMinusOneReturnsAtOnce) {
    AnsweredDialogs answered;
    TPopUpBalloonForm timed(nullptr, QStringLiteral("Soon gone"), QFont());
    QElapsedTimer clock;
    clock.start();
    // showAt blocks until the 200 display time ends; the check allows 10 of slack for timer
    // rounding.
    EXPECT_EQ(timed.showAt({300, 300}, 200), PopUpResult::Cancelled);
    EXPECT_GE(clock.elapsed(), 190);
    TPopUpBalloonForm once(nullptr, QStringLiteral("Once"), QFont());
    clock.restart();
    EXPECT_EQ(once.showAt({300, 300}, -1), PopUpResult::Chosen);
    EXPECT_LT(clock.elapsed(), 1000);
    TPopUpBalloonForm clicked(nullptr, QStringLiteral("Click me"), QFont());
    // A display time of 0 never ends on its own, so the click 50 later is what ends it, as Chosen.
    QTimer::singleShot(50, [&clicked] { QTest::mouseClick(&clicked, Qt::LeftButton); });
    EXPECT_EQ(clicked.showAt({300, 300}, 0), PopUpResult::Chosen);
}

TEST(PopUpBalloonTest, AScreenSaversPopUpGoesOnTheFirstKeyOrMoveAndLetsItThrough) {
    AnsweredDialogs answered;
    QWidget below;
    below.setGeometry(0, 0, 200, 200);
    below.show();
    struct Seen : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress) ++keys;
            return false;
        }
    } seen;
    below.installEventFilter(&seen);
    TPopUpBalloonForm keyed(nullptr, QStringLiteral("Saver"), QFont());
    // With leaveOnInput set, a key sent to another widget closes the pop-up as Cancelled, long
    // before the 5000 display time runs out.
    keyed.leaveOnInput = true;
    QTimer::singleShot(50, [&below] { QTest::keyClick(&below, Qt::Key_A); });
    EXPECT_EQ(keyed.showAt({300, 300}, 5000), PopUpResult::Cancelled);
    EXPECT_EQ(seen.keys, 1) << "the key goes on to end the screen saver";

    TPopUpBalloonForm moved(nullptr, QStringLiteral("Saver"), QFont());
    moved.leaveOnInput = true;
    // The third move, 19 pixels further on, is the one that closes the pop-up, again as Cancelled.
    QTimer::singleShot(50, [&below, &moved] {
        QTest::mouseMove(&below, {20, 20});
        QTest::mouseMove(&below, {21, 21});
        EXPECT_TRUE(moved.isVisible()) << "a move within the start area leaves it open";
        QTest::mouseMove(&below, {40, 40});
    });
    EXPECT_EQ(moved.showAt({300, 300}, 5000), PopUpResult::Cancelled);
}

TEST(PopUpBalloonTest, NobodyAnswersOnAHeadlessDisplaySoItAnswersAsEscape) {
    // There is no AnsweredDialogs here. With no time limit, showAt still returns Cancelled and
    // writes the pop-up's text to standard error.
    qtApplication();
    TPopUpBalloonForm waiting(nullptr, QStringLiteral("Anyone?"), QFont());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(waiting.showAt({300, 300}, 0), PopUpResult::Cancelled);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Anyone?"), std::string::npos);
}

class PopUpMenuTest : public ::testing::Test {
protected:
    AnsweredDialogs answered_;

    // Shows a menu of `items` and plays `input` on it once it shows: the chosen row.
    int choose(std::string_view items, const std::function<void(TPopUpMenuForm&)>& input) {
        // The menu is sized by clientSize with no width or row limit and a 600-high work area. The
        // input is posted 20 later so it reaches the menu inside choose's own loop. Rows count
        // from 1, separators included, and 0 means cancelled.
        TPopUpMenuForm menu(nullptr, menuRows(items), QFont());
        const QSize size = menu.clientSize(0, 0, 600);
        QTimer::singleShot(20, [&menu, input] { input(menu); });
        return menu.choose(QRect(QPoint(100, 100), size));
    }
};

TEST_F(PopUpMenuTest, KeysSkipSeparatorsAndChooseRows) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int chosen;
    } cases[] = {
        {"Down from nothing, Enter", {Qt::Key_Down, Qt::Key_Return}, 1},
        {"Down skips the separator", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 3},
        {"Up from B returns to A", {Qt::Key_End, Qt::Key_Up, Qt::Key_Return}, 1},
        {"Down at the end turns back onto B", {Qt::Key_End, Qt::Key_Down, Qt::Key_Return}, 3},
        {"Home", {Qt::Key_End, Qt::Key_Home, Qt::Key_Return}, 1},
        {"Escape", {Qt::Key_Down, Qt::Key_Escape}, 0},
        {"Enter without a highlight waits; Escape", {Qt::Key_Return, Qt::Key_Escape}, 0},
    };
    // In "A|-|B", A is row 1, the separator is row 2 and B is row 3; no key sequence ends on row
    // 2.
    for (const Case& row : cases)
        EXPECT_EQ(choose("A|-|B",
                         [&row](TPopUpMenuForm& menu) {
                             for (const int key : row.keys)
                                 QTest::keyClick(&menu, Qt::Key(key));
                         }),
                  row.chosen)
            << row.name;
}

TEST_F(PopUpMenuTest, AcceleratorsAndClicksChoose) {
    // Key A picks "Save &as", which is row 2. "&&" is a literal ampersand and a trailing "&" marks
    // nothing, so neither gives an accelerator.
    EXPECT_EQ(choose("&Open|Save &as|E&&xit|&Quit",
                     [](TPopUpMenuForm& menu) { QTest::keyClick(&menu, Qt::Key_A); }),
              2);
    EXPECT_EQ(menuAccelerator("E&&xit"), QChar());
    EXPECT_EQ(menuAccelerator("Tail&"), QChar());
    EXPECT_EQ(choose("One|-|Two",
                     [](TPopUpMenuForm& menu) {
                         // A separator is 6 high, while a text row is rowHeight high. So this y
                         // lies inside Two, which is row 3, while rowHeight + 3 below lands on the
                         // separator.
                         QTest::mouseClick(&menu, Qt::LeftButton, {},
                                           {10, menu.rowHeight() + 6 + menu.rowHeight() / 2 + 1});
                     }),
              3);
    EXPECT_EQ(choose("One|-|Two",
                     [](TPopUpMenuForm& menu) {
                         QTest::mouseClick(&menu, Qt::LeftButton, {}, {10, menu.rowHeight() + 3});
                     }),
              0)
        << "a click on a separator cancels";
}

TEST_F(PopUpMenuTest, SizesFollowRowsWidthAndMaxRows) {
    TPopUpMenuForm menu(nullptr, menuRows("Alpha|-|Beta|Gamma"), QFont());
    const int row = menu.rowHeight();
    const int widest = QFontMetrics(menu.font()).horizontalAdvance("Gamma");
    // The natural size is the widest text plus 26, by three text rows plus the 6-high separator
    // plus 2.
    EXPECT_EQ(menu.clientSize(0, 0, 600),
              QSize(std::max(widest, QFontMetrics(menu.font()).horizontalAdvance("Alpha")) + 26,
                    3 * row + 6 + 2));
    // A given width of 120 is kept, and a limit of 2 rows gives two row heights plus 2. A 30-high
    // work area caps the height at 30.
    EXPECT_EQ(menu.clientSize(120, 2, 600), QSize(120, 2 * row + 2));
    EXPECT_EQ(menu.clientSize(120, 0, 30).height(), 30) << "no higher than the work area";
}

} // namespace
} // namespace tomelet::testing
