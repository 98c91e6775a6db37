/*
 * Checks how menu paths and captions become comparable keys. parseMenuPath splits a
 * comma-separated path into steps, each either a position or a caption key. menuCaptionKey reduces
 * a caption so that captions differing only in ampersand marks, trailing dots or an ellipsis
 * character, a tab-separated shortcut or letter case compare equal.
 */
#include "services/programs/MenuPath.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(MenuPathTest, ElementsAreCaptionsOrPositions) {
    // Each caption step carries position 0: "&File" loses its mark and case, and "Save As..."
    // loses its dots.
    EXPECT_EQ(parseMenuPath("&File,Save As..."),
              (std::vector<MenuStep>{{0, "file"}, {0, "save as"}}));
    // An element made only of digits becomes a position with an empty caption, as "2" gives {2,
    // {}}.
    EXPECT_EQ(parseMenuPath("2,Recent Files,1"),
              (std::vector<MenuStep>{{2, {}}, {0, "recent files"}, {1, {}}}));
    // Digits among other characters are a caption; code-page letters reach the program as UTF-8.
    EXPECT_EQ(parseMenuPath("3D,\xC9"
                            "dition"),
              (std::vector<MenuStep>{{0, "3d"},
                                     {0, "\xC3\x89"
                                         "dition"}}));
}

TEST(MenuPathTest, CaptionsCompareWithoutMarksEllipsesShortcutsOrCase) {
    const std::string wanted = menuCaptionKey("Save As");
    for (const char* caption :
         {"Save &As...", "Save As\xE2\x80\xA6", "SAVE AS\tCtrl+Shift+S", "&save as"})
        EXPECT_EQ(menuCaptionKey(caption), wanted) << caption;
    // The words themselves must still match, so an extra word or a split word gives a different
    // key.
    for (const char* caption : {"Save", "Save As Copy", "Sa ve As"})
        EXPECT_NE(menuCaptionKey(caption), wanted) << caption;
}

} // namespace
} // namespace tomelet
