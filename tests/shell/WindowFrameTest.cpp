#include "shell/WindowFrame.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(WindowFrameTest, PropertyBitsOfANormalWindow) {
    struct Case {
        std::int32_t properties;
        WindowFrame expected;
    };
    const Case cases[] = {
        // Title bar, movable, system menu: no sizing border, no minimize or maximize button.
        {13, {.titleBar = true, .thinBorder = true, .movable = true, .systemMenu = true}},
        // Movable without a title bar: dragging the page background moves the window.
        {4, {.thinBorder = true, .movable = true, .dragMoves = true}},
        // Everything but movable.
        {27, {.titleBar = true, .sizeable = true, .systemMenu = true, .minimizeButton = true}},
        // System menu with the close command disabled.
        {136, {.thinBorder = true, .systemMenu = true, .closeDisabled = true}},
        // The buttons and the disabled close need the system menu.
        {2 | 16 | 32 | 128, {.sizeable = true}},
        {31,
         {.titleBar = true,
          .sizeable = true,
          .movable = true,
          .systemMenu = true,
          .minimizeButton = true}},
        {63,
         {.titleBar = true,
          .sizeable = true,
          .movable = true,
          .systemMenu = true,
          .minimizeButton = true,
          .maximizeButton = true}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.properties);
        EXPECT_EQ(windowFrameFor(WindowStyle::Normal, testCase.properties), testCase.expected);
    }
}

TEST(WindowFrameTest, BorderlessStylesIgnoreAllButMovable) {
    EXPECT_EQ(windowFrameFor(WindowStyle::FullScreen, 63), (WindowFrame{.movable = true}));
    EXPECT_EQ(windowFrameFor(WindowStyle::WorkArea, 59), WindowFrame{});
    // A shaped window moves by dragging its page background.
    EXPECT_EQ(windowFrameFor(WindowStyle::Shaped, 63),
              (WindowFrame{.movable = true, .dragMoves = true}));
    EXPECT_EQ(windowFrameFor(WindowStyle::Shaped, 59), WindowFrame{});
}

TEST(WindowFrameTest, StyleValues) {
    EXPECT_EQ(windowStyleFrom(1), WindowStyle::FullScreen);
    EXPECT_EQ(windowStyleFrom(2), WindowStyle::Shaped);
    EXPECT_EQ(windowStyleFrom(3), WindowStyle::WorkArea);
    EXPECT_EQ(windowStyleFrom(4), WindowStyle::Normal);
    EXPECT_EQ(windowStyleFrom(-1), WindowStyle::Normal);
}

} // namespace
} // namespace tomelet
