/*
 * Checks that a cartoon motion yields drawings, each a frame number and a centre point, until it
 * ends, or keeps going when it loops. The centre moves in equal steps from its start point to its
 * end point, and the frame number wraps after the last frame.
 */
#include "services/media/CartoonMotion.h"

#include <gtest/gtest.h>
#include <vector>

namespace tomelet {
namespace {

// Collects drawings until next() returns nothing, or stops after most of them so a looping motion
// still returns.
std::vector<CartoonDrawing> drawings(CartoonMotion motion, int most = 100) {
    std::vector<CartoonDrawing> drawn;
    while (const std::optional<CartoonDrawing> drawing = motion.next()) {
        drawn.push_back(*drawing);
        if (int(drawn.size()) == most) break;
    }
    return drawn;
}

TEST(CartoonMotionTest, ACartoonInPlacePlaysItsFramesOnceACycleAndEnds) {
    const std::vector<CartoonDrawing> drawn = drawings({{50, 40}, {50, 40}, 4, -3, false});
    ASSERT_EQ(drawn.size(), 12u);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i], (CartoonDrawing{int(i % 4), {50, 40}})) << i;
}

TEST(CartoonMotionTest, AMovingCartoonSpreadsItsFramesOverTheWayToItsEnd) {
    // From x 100 to x 40 the centre moves 10 per drawing, giving 7 drawings. The seventh shows
    // frame 6 % 3 = 0.
    const std::vector<CartoonDrawing> drawn = drawings({{100, 10}, {40, 10}, 3, 2, false});
    std::vector<int> xs;
    for (const CartoonDrawing& drawing : drawn)
        xs.push_back(drawing.centre.x);
    EXPECT_EQ(xs, (std::vector<int>{100, 90, 80, 70, 60, 50, 40}));
    EXPECT_EQ(drawn.back().frame, 0) << "frames wrap after the last";
    const std::vector<CartoonDrawing> diagonal = drawings({{0, 0}, {10, 20}, 2, 1, false});
    ASSERT_EQ(diagonal.size(), 3u);
    EXPECT_EQ(diagonal[1].centre, (CartoonPoint{5, 10}));
}

TEST(CartoonMotionTest, ALoopingCartoonStartsItsWayAgainInsteadOfEnding) {
    const std::vector<CartoonDrawing> moving = drawings({{0, 0}, {20, 0}, 2, 1, true}, 9);
    std::vector<int> xs;
    for (const CartoonDrawing& drawing : moving)
        xs.push_back(drawing.centre.x);
    // The step past the end is drawn before the way starts again, one frame beyond it.
    EXPECT_EQ(xs, (std::vector<int>{0, 10, 20, 30, 0, 10, 20, 30, 0}));
    // A looping motion that stays in place never ends, so only the cap of 50 stops it.
    EXPECT_EQ(drawings({{5, 5}, {5, 5}, 2, 1, true}, 50).size(), 50u);
}

} // namespace
} // namespace tomelet
