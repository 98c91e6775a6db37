/*
 * Checks ScriptLines splitting, GetLine's one-based access with left trimming, and the DebugOff
 * prefix test. The split rows expect CR, LF and CR LF each to end a line. A final break adds no
 * empty line, and embedded NUL bytes are kept.
 */
#include "engine/ScriptText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tomelet {
namespace {

struct SplitCase {
    std::string_view text;
    std::vector<std::string> lines;
};

// Copies each line into a std::string so whole vectors can be compared. Indices are zero-based
// here, unlike GetLine.
std::vector<std::string> linesOf(const ScriptLines& lines) {
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < lines.size(); ++index)
        texts.emplace_back(lines[index]);
    return texts;
}

TEST(ScriptTextTest, SplitsAtEveryKindOfLineBreak) {
    const SplitCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        // LF CR is two breaks, not one.
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"\ta \r\n  b", {"\ta ", "  b"}},
        {std::string_view("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    // The source text goes through PrintToString so that control characters stay visible in a
    // failure message.
    for (const SplitCase& c : cases)
        EXPECT_EQ(linesOf(ScriptLines(c.text)), c.lines)
            << testing::PrintToString(std::string(c.text));
}

// GetLine strips every byte up to and including the space from the left, here tab, 0x01 and 0x1F,
// but keeps trailing spaces. Line numbers outside 1..4 give an empty string.
TEST(ScriptTextTest, GetLineTrimsTheLeftAndIsEmptyOutsideTheScript) {
    const ScriptLines lines(" \t\x01\x1F"
                            "Alert \"x\"  \r\n\r\n   \n\xA0X");
    EXPECT_EQ(GetLine(lines, 1), "Alert \"x\"  ");
    EXPECT_EQ(GetLine(lines, 2), "");
    EXPECT_EQ(GetLine(lines, 3), "");
    // 0xA0 (no-break space in Windows-1252) is above the space: not white space.
    EXPECT_EQ(GetLine(lines, 4), "\xA0X");
    for (const int outside : {0, -1, 5, 1000})
        EXPECT_EQ(GetLine(lines, outside), "") << outside;
}

// Only the first eight characters are compared, without case. Trailing text after them is
// accepted, but leading white space or a line break is not.
TEST(ScriptTextTest, DebugOffMustBeTheFirstEightCharacters) {
    EXPECT_TRUE(beginsWithDebugOff("DebugOff"));
    EXPECT_TRUE(beginsWithDebugOff("DEBUGOFF\r\nAlertBox \"a\" \"b\""));
    EXPECT_TRUE(beginsWithDebugOff("debugoffX"));
    EXPECT_FALSE(beginsWithDebugOff(" DebugOff"));
    EXPECT_FALSE(beginsWithDebugOff("\r\nDebugOff"));
    EXPECT_FALSE(beginsWithDebugOff("DebugOf"));
    EXPECT_FALSE(beginsWithDebugOff("DebugOn"));
    EXPECT_FALSE(beginsWithDebugOff(""));
}

} // namespace
} // namespace tomelet
