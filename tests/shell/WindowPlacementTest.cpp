#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(WindowPlacementTest, EveryPositionOnAWorkArea) {
    // A 1001 x 701 window on a 1920 x 1051 work area: odd sizes show that each half rounds
    // toward zero on its own.
    struct Case {
        std::int32_t position;
        WindowPoint expected;
    };
    const Case cases[] = {
        {0, {960 - 500, 525 - 350}},
        {1, {460, 0}},
        {2, {460, 1051 - 701}},
        {3, {0, 0}},
        {4, {0, 175}},
        {5, {0, 350}},
        {6, {919, 0}},
        {7, {919, 175}},
        {8, {919, 350}},
        {9, {-1000, -700}},
        {10, {-1000, -700}},
        {11, {460, 175}},
        {-3, {460, 175}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.position);
        EXPECT_EQ(placeWindow(testCase.position, 1920, 1051, 1001, 701), testCase.expected);
    }
}

TEST(WindowPlacementTest, WindowLargerThanTheWorkAreaStartsOffItsEdge) {
    EXPECT_EQ(placeWindow(0, 800, 600, 1001, 601), (WindowPoint{400 - 500, 300 - 300}));
    EXPECT_EQ(placeWindow(8, 800, 600, 1000, 700), (WindowPoint{-200, -100}));
}

} // namespace
} // namespace tomelet
