// The built-in transitions frame by frame, against reference frames of two patterned pages.
// Regenerate the references after a change of an effect made on purpose, then look at them:
// TOMELET_UPDATE_REFERENCE_IMAGES=1 build/bin/tomelet_pages_tests --gtest_filter='*Transition*'
// writes tests/pages/effect-frames/<effect>-<25|50|75>.png.

#include "engine/MathCommands.h"
#include "pages/EffectSpeed.h"
#include "pages/PlayTransition.h"
#include "tests/pages/RecordingEffectTarget.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/ReferenceImage.h"

#include <QPainter>
#include <cctype>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

using testing::RecordingEffectTarget;

// 64 pixels wide and 48 high; the speed table below counts its frames against this width.
constexpr QSize FrameSize(64, 48);

// Warm red with yellow diagonals: the page being left.
QImage oldPage(QSize size = FrameSize) {
    // Both pages use the same premultiplied format, so the last frame can compare equal to
    // newPage() pixel for pixel.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 40, 30));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(250, 220, 40), 3));
    // Starting at minus the height lets the diagonals also cover the lower left corner, with one
    // line every 12 pixels.
    for (int x = -size.height(); x < size.width(); x += 12)
        painter.drawLine(x, 0, x + size.height(), size.height());
    return image;
}

// Cool blue with white rows and a green square at the top left: the page arriving, whose
// orientation shows when a frame is mirrored or stretched.
QImage newPage(QSize size = FrameSize) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 60, 190));
    QPainter painter(&image);
    for (int y = 4; y < size.height(); y += 10)
        painter.fillRect(0, y, size.width(), 3, Qt::white);
    // The square is a quarter of each side and starts at (2, 2), so a mirrored or stretched frame
    // moves or resizes it.
    painter.fillRect(2, 2, size.width() / 4, size.height() / 4, QColor(40, 200, 60));
    return image;
}

// Plays one effect over the whole frame, starting from the old page and ending on the new page,
// with an empty clip region. Returns the target holding every frame and every pause.
RecordingEffectTarget play(const std::string& name, const std::string& options, int direction = 1,
                           QSize size = FrameSize) {
    RecordingEffectTarget target(oldPage(size));
    TransitionCall call{name, options, direction, QRect(QPoint(0, 0), size), newPage(size), {}};
    // Blocks draws its order at random; the same seed gives the same frames.
    seedRandom(20);
    PlayTransition(call, target);
    return target;
}

// Lowers each letter and turns spaces into hyphens, so "Wipe Left" at 25 becomes "wipe-left-25".
// The cast to unsigned char keeps tolower defined for bytes above 0x7F.
std::string referenceName(std::string_view effect, int percent) {
    std::string name;
    for (const char character : effect)
        name += character == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(character)));
    return name + "-" + std::to_string(percent);
}

class TransitionEffectsTest : public ::testing::TestWithParam<int> {
protected:
    // Makes sure the shared Qt application exists before any effect is played.
    TransitionEffectsTest() { testing::qtApplication(); }
};

TEST_P(TransitionEffectsTest, FramesAtAQuarterHalfAndThreeQuartersMatchTheReferences) {
    const std::string_view name = builtInEffectName(GetParam());
    const RecordingEffectTarget played = play(std::string(name), "5");
    ASSERT_FALSE(played.frames.empty());
    EXPECT_EQ(played.frames.back(), newPage()) << "the last frame shows the new page";
    for (const int percent : {25, 50, 75}) {
        // Picks the frame at a given share of the run: with 8 frames, 25, 50 and 75 percent give
        // frames 2, 4 and 6.
        const std::size_t index = played.frames.size() * std::size_t(percent) / 100;
        const QImage& frame = played.frames[std::min(index, played.frames.size() - 1)];
        EXPECT_TRUE(testing::matchesReference(frame, "tests/pages/effect-frames",
                                              referenceName(name, percent)));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltInEffect, TransitionEffectsTest,
                         ::testing::Range(0, BuiltInEffectCount), [](const auto& info) {
                             std::string name(builtInEffectName(info.param));
                             std::erase(name, ' ');
                             return name;
                         });

TEST(TransitionSpeedTest, OptionsReadAsAWholeNumberWithinTheRange) {
    // Options must be a whole number, optionally signed, with nothing around it. Anything else,
    // including "3.5", "4 " and the empty string, gives 5. Numbers are clamped to 0..10, and even
    // values too large for any integer type clamp by their sign.
    const std::pair<std::string, int> cases[] = {
        {"abc", 5},
        {"", 5},
        {"25", 10},
        {"-3", 0},
        {"0", 0},
        {"7", 7},
        {"+2", 2},
        {"3.5", 5},
        {"4 ", 5},
        {"99999999999999999999", 10},
        {"-99999999999999999999", 0},
    };
    for (const auto& [options, speed] : cases)
        EXPECT_EQ(effectSpeed(options), speed) << '"' << options << '"';
}

// The speed paces the frames: slower speeds take smaller steps and longer pauses.
TEST(TransitionSpeedTest, PausesFollowTheSpeedRule) {
    testing::qtApplication();
    struct Case {
        std::string name;
        std::string options;
        std::size_t frames;
        std::vector<int> firstPauses;
    };
    // For the wipes, speed 0 takes 14-pixel steps and needs 5 frames to cover 64 pixels, while
    // speed 10 takes 4-pixel steps and needs 16. In these rows the pause is the speed plus 2 ms.
    const Case cases[] = {
        // 64 pixels in steps of 14 - speed.
        {"Wipe Right", "0", 5, {2, 2}},
        {"Wipe Right", "10", 16, {12, 12}},
        {"Wipe Left", "5", 8, {7, 7}},
        {"Slide Up", "5", 7, {8, 8}},
        {"Explode", "5", 3, {5, 5}},
        // Speed 0 sleeps 0 ms: no pause at all.
        {"Explode", "0", 2, {}},
        {"Split Horizontal", "5", 6, {10, 10}},
        {"Dissolve", "2", 8, {20, 20, 20, 20, 20, 20, 20, 20}},
        {"Fade", "1", 8, {10, 10, 10, 10, 10, 10, 10}},
        {"Checkerboard", "5", 13, {6, 6}},
        {"Page Turn", "5", 33, {30, 28, 26}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name + " at " + each.options);
        const RecordingEffectTarget played = play(each.name, each.options);
        EXPECT_EQ(played.frames.size(), each.frames);
        // Checked first so that taking the leading pauses stays within the recorded ones.
        ASSERT_GE(played.pauses.size(), each.firstPauses.size());
        EXPECT_EQ(std::vector<int>(played.pauses.begin(),
                                   played.pauses.begin() + std::ptrdiff_t(each.firstPauses.size())),
                  each.firstPauses);
    }
}

TEST(TransitionChoiceTest, NamesCompareWithoutCaseAndUnknownOnesGiveThePlainCopy) {
    testing::qtApplication();
    // The lookup ignores case but not punctuation or trailing spaces. An unknown name plays as a
    // single frame that already shows the new page.
    EXPECT_EQ(builtInEffectIndex("wipe left"), 12);
    EXPECT_EQ(builtInEffectIndex("PAGE TURN"), 23);
    EXPECT_EQ(builtInEffectIndex("Wipe-Left"), std::nullopt);
    EXPECT_EQ(builtInEffectIndex("Wipe Left "), std::nullopt);
    EXPECT_EQ(play("wipe left", "5").frames.size(), play("Wipe Left", "5").frames.size());
    const RecordingEffectTarget unknown = play("Wipe-Left", "5");
    ASSERT_EQ(unknown.frames.size(), 1u);
    EXPECT_EQ(unknown.frames.front(), newPage());
}

TEST(TransitionChoiceTest, PageTurnTurnsTheRightHalfGoingForwardAndTheLeftGoingBack) {
    testing::qtApplication();
    const QImage before = oldPage();
    // Frame 2 is early in the turn. Going forward (direction 2), only the right half, x 32 to 63,
    // differs from the old page; going back (direction -1), only the left half does.
    const QImage forward = play("Page Turn", "5", 2).frames[2];
    const QImage back = play("Page Turn", "5", -1).frames[2];
    // Early on, the side that does not turn still shows the old page.
    EXPECT_EQ(forward.copy(0, 0, 32, 48), before.copy(0, 0, 32, 48));
    EXPECT_NE(forward.copy(32, 0, 32, 48), before.copy(32, 0, 32, 48));
    EXPECT_EQ(back.copy(32, 0, 32, 48), before.copy(32, 0, 32, 48));
    EXPECT_NE(back.copy(0, 0, 32, 48), before.copy(0, 0, 32, 48));
}

TEST(TransitionChoiceTest, BlocksRevealsPartialCellsAtTheEdges) {
    testing::qtApplication();
    // 20 × 20 is 3 × 3 cells, the last row and column 4 pixels wide: 9 cells, shown at once
    // as fewer than ten remain, then the closing copy.
    const RecordingEffectTarget played = play("Blocks", "5", 0, QSize(20, 20));
    // One frame shows all nine cells at once over the full 20×20 rect, and the closing copy is the
    // second frame.
    ASSERT_EQ(played.frames.size(), 2u);
    EXPECT_EQ(played.presented.front(), QRect(0, 0, 20, 20));
    EXPECT_EQ(played.frames.front(), newPage(QSize(20, 20)));
}

TEST(TransitionChoiceTest, TransparentCopiesOnlyInsideTheClipRegion) {
    testing::qtApplication();
    RecordingEffectTarget target(oldPage());
    // The clip region covers the top left 10×10 square. After one frame only that square shows the
    // new page, and the rest is still the old one.
    PlayTransition(
        {"Transparent", "5", 0, QRect(QPoint(0, 0), FrameSize), newPage(), QRegion(0, 0, 10, 10)},
        target);
    ASSERT_EQ(target.frames.size(), 1u);
    EXPECT_EQ(target.surface().copy(0, 0, 10, 10), newPage().copy(0, 0, 10, 10));
    EXPECT_EQ(target.surface().copy(10, 10, 54, 38), oldPage().copy(10, 10, 54, 38));
}

TEST(TransitionChoiceTest, PlugInEffectsAreAskedForNamesNotBuiltIn) {
    testing::qtApplication();
    struct Case {
        std::optional<bool> answer;
        bool plainCopy;
    };
    // A plug-in that answers true draws the effect itself, so no plain copy is made. An answer of
    // false, or no answer, falls back to the one-frame copy.
    for (const Case& each : {Case{true, false}, Case{false, true}, Case{std::nullopt, true}}) {
        std::vector<std::string> asked;
        // Each renderer records the name, options and direction it was handed. A built-in name
        // such as Fade never reaches it.
        setPluginEffectRenderer([&](const TransitionCall& call, EffectTarget& target) {
            asked.push_back(call.name + " " + call.options + " " + std::to_string(call.direction));
            // The plug-in sees the old content where it is to draw.
            EXPECT_EQ(target.surface().copy(call.area), oldPage());
            return each.answer;
        });
        const RecordingEffectTarget played = play("Ripple", "fast", -2);
        EXPECT_EQ(play("Fade", "0").frames.size(), 8u) << "built-in names never reach plug-ins";
        // Cleared at once so that later plays, and later tests, use no plug-in.
        setPluginEffectRenderer({});
        EXPECT_EQ(asked, std::vector<std::string>{"Ripple fast -2"});
        EXPECT_EQ(played.frames.size(), each.plainCopy ? 1u : 0u);
    }
}

} // namespace
} // namespace tomelet
