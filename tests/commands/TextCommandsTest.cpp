/*
 * Table-driven tests of the text commands, each run through the CommandTest fixture with its
 * result assigned to a variable, plus a direct test of replaceAll. The table shows the rules:
 * positions are 1-based and counted in bytes, out-of-range positions are clamped or give empty
 * text rather than errors, and numeric arguments are truncated and may be formulas.
 * Case-insensitive matching also applies to bytes above 127. StrParse writes numbered element
 * variables and a count, and it leaves earlier elements beyond the new count in place.
 */
#include "commands/TextCommands.h"

#include "tests/commands/CommandFixture.h"

#include <string>
#include <vector>

namespace tomelet::testing {
namespace {

using TextCommandsTest = CommandTest;

struct TextCase {
    std::string command;
    std::vector<std::string> arguments;
    std::string result;
};

// Each command's result lands in [r], its last argument.
TEST_F(TextCommandsTest, ResultsByArguments) {
    // SubStr start 0 or below is clamped to 1 without shortening the length, a non-number counts
    // as 0, and 2.9 truncates to 2. StrIns position 0 or below puts the text at the front;
    // anything past the end appends. StrDel with position 0, a position past the end, or count 0
    // deletes nothing. The extreme int values must not overflow.
    const std::vector<TextCase> cases = {
        {"StrLen", {"!abc", "[r]"}, "3"},
        {"StrLen", {"", "[r]"}, "0"},
        {"StrLen", {"a\r\nb\xB6", "[r]"}, "5"},
        {"SubStr", {"abcdef", "3", "2", "[r]"}, "cd"},
        {"SubStr", {"abcdef", "0", "2", "[r]"}, "ab"},
        {"SubStr", {"abcdef", "-5", "99", "[r]"}, "abcdef"},
        {"SubStr", {"abcdef", "6", "5", "[r]"}, "f"},
        {"SubStr", {"abcdef", "7", "1", "[r]"}, ""},
        {"SubStr", {"abcdef", "2", "0", "[r]"}, ""},
        {"SubStr", {"abcdef", "2", "-1", "[r]"}, ""},
        {"SubStr", {"abcdef", "x", "2", "[r]"}, "ab"},
        {"SubStr", {"abcdef", "2.9", "2.9", "[r]"}, "bc"},
        {"SubStr", {"abcdef", "3", "2147483647", "[r]"}, "cdef"},
        {"SubStr", {"\xE9\xFF\x80z", "2", "2", "[r]"}, "\xFF\x80"},
        {"StrIns", {"XY", "abc", "2", "[r]"}, "aXYbc"},
        {"StrIns", {"XY", "abc", "0", "[r]"}, "XYabc"},
        {"StrIns", {"XY", "abc", "-2147483648", "[r]"}, "XYabc"},
        {"StrIns", {"XY", "abc", "4", "[r]"}, "abcXY"},
        {"StrIns", {"XY", "abc", "2147483647", "[r]"}, "abcXY"},
        {"StrIns", {"XY", "", "1", "[r]"}, "XY"},
        {"StrDel", {"abcdef", "3", "2", "[r]"}, "abef"},
        {"StrDel", {"abcdef", "5", "99", "[r]"}, "abcd"},
        {"StrDel", {"abcdef", "0", "2", "[r]"}, "abcdef"},
        {"StrDel", {"abcdef", "7", "2", "[r]"}, "abcdef"},
        {"StrDel", {"abcdef", "2", "0", "[r]"}, "abcdef"},
        {"StrDel", {"abcdef", "1", "2147483647", "[r]"}, ""},
        {"StrUpper", {"ab\xE9\xFF\xDF", "[r]"}, "AB\xC9\x9F\xDF"},
        {"StrLower", {"AB\xC9\x9F\x8A", "[r]"}, "ab\xE9\xFF\x9A"},
        {"SearchStr", {"B", "abc", "[r]", ""}, "2"},
        {"SearchStr", {"B", "abc", "[r]"}, "2"},
        {"SearchStr", {"B", "abc", "[r]", "CaseSensitive"}, "0"},
        {"SearchStr", {"B", "abc", "[r]", "use casesensitive search"}, "0"},
        {"SearchStr", {"!b", "abc", "[r]", ""}, "0"},
        {"SearchStr", {"B", "!abc", "[r]", ""}, "0"},
        {"SearchStr", {"B", "!aBc", "[r]", ""}, "2"},
        {"SearchStr", {"", "abc", "[r]", ""}, "0"},
        {"SearchStr", {"\xC9", "caf\xE9", "[r]", ""}, "4"},
        {"SearchStr", {"d", "abc", "[r]", ""}, "0"},
        {"SearchStr", {"b\nc", "a\r\nb\nc", "[r]", ""}, "4"},
        {"StrReplace", {"aAa", "a", "x", "[r]", ""}, "xxx"},
        {"StrReplace", {"aAa", "a", "x", "[r]", "CaseSensitive"}, "xAx"},
        {"StrReplace", {"aAa", "!a", "x", "[r]", ""}, "xAx"},
        {"StrReplace", {"aaa", "aa", "b", "[r]"}, "ba"},
        {"StrReplace", {"abc", "", "x", "[r]"}, "abc"},
        {"StrReplace", {"", "a", "x", "[r]"}, ""},
        {"StrReplace", {"a.b.c", ".", "", "[r]"}, "abc"},
        {"StrReplace", {"caf\xE9 CAF\xC9", "\xC9", "e", "[r]"}, "cafe CAFe"},
        {"StrReplace", {"x", "x", "xx", "[r]"}, "xx"},
    };
    for (const TextCase& entry : cases) {
        std::string trace = entry.command;
        for (const std::string& argument : entry.arguments)
            trace += " \"" + argument + "\"";
        SCOPED_TRACE(trace);
        variables.SetVariable("r", "before");
        // run takes a braced list, so each argument count needs its own call. Five arguments fall
        // to the default.
        switch (entry.arguments.size()) {
        case 2:
            run(entry.command, {entry.arguments[0], entry.arguments[1]});
            break;
        case 3:
            run(entry.command, {entry.arguments[0], entry.arguments[1], entry.arguments[2]});
            break;
        case 4:
            run(entry.command,
                {entry.arguments[0], entry.arguments[1], entry.arguments[2], entry.arguments[3]});
            break;
        default:
            run(entry.command, {entry.arguments[0], entry.arguments[1], entry.arguments[2],
                                entry.arguments[3], entry.arguments[4]});
        }
        EXPECT_EQ(value("r"), entry.result);
        // An empty report list shows that no case in the table, out-of-range positions included,
        // raises a script error.
        EXPECT_TRUE(scriptRun.reports.empty());
    }
}

TEST_F(TextCommandsTest, PositionsComeFromFormulas) {
    variables.SetVariable("i", "1");
    // Both position arguments are evaluated as formulas: [i]+1 = 2 and [i]*2 = 2, so the result
    // starts at b and takes two characters.
    run("SubStr", {"abcdef", "[i]+1", "[i]*2", "[r]"});
    EXPECT_EQ(value("r"), "bc");
}

struct ParseCase {
    std::string text;
    std::string delimiter;
    std::vector<std::string> pieces;
};

TEST_F(TextCommandsTest, StrParseCutsAtEachDelimiter) {
    // A trailing delimiter adds no empty last piece ("a,b,,c," gives 4 pieces), yet "," alone
    // gives one empty piece. Empty text gives 0 pieces, and an empty delimiter leaves the text
    // whole. "X" is not cut at "x", so delimiters match with case.
    const std::vector<ParseCase> cases = {
        {"a,b,,c,", ",", {"a", "b", "", "c"}},
        {"", ",", {}},
        {"abc", ",", {"abc"}},
        {",", ",", {""}},
        {",,x", ",", {"", "", "x"}},
        {"a--b-c", "--", {"a", "b-c"}},
        {"aXbxc", "x", {"aXb", "c"}},
        {"abc", "", {"abc"}},
        {"line 1\r\nline 2\r\n", "\r\n", {"line 1", "line 2"}},
        {"\xE9;\xFF", ";", {"\xE9", "\xFF"}},
    };
    for (const ParseCase& entry : cases) {
        SCOPED_TRACE(entry.text);
        // The lists are cleared on each pass because StrParse does not remove elements left over
        // from a longer earlier parse.
        variables.clearLists();
        run("StrParse", {entry.text, entry.delimiter, "[p]", "[n]"});
        ASSERT_EQ(value("n"), std::to_string(entry.pieces.size()));
        for (std::size_t index = 0; index < entry.pieces.size(); ++index) {
            const std::string element = "p" + std::to_string(index + 1);
            EXPECT_EQ(value(element), entry.pieces[index]) << element;
            // Empty pieces are assigned empty, which deletes them, so they read as empty but do
            // not exist.
            EXPECT_EQ(exists(element), !entry.pieces[index].empty()) << element;
        }
        EXPECT_FALSE(exists("p" + std::to_string(entry.pieces.size() + 1)));
    }
}

TEST_F(TextCommandsTest, StrParseLeavesElementsOfALongerEarlierParse) {
    run("StrParse", {"a,b,c", ",", "[p]", "[n]"});
    // Only p1 and n are rewritten; p2 and p3 from the three-piece parse remain.
    run("StrParse", {"x", ",", "[p]", "[n]"});
    EXPECT_EQ(value("n"), "1");
    EXPECT_EQ(value("p1"), "x");
    EXPECT_EQ(value("p3"), "c");
}

TEST_F(TextCommandsTest, StrParseIntoAnIndexedArrayName) {
    variables.SetVariable("row", "2");
    // The inner [row] is resolved first, making the element names cell2_1 and cell2_2.
    run("StrParse", {"u|v", "|", "[cell[row]_]", "[count]"});
    EXPECT_EQ(value("cell2_1"), "u");
    EXPECT_EQ(value("cell2_2"), "v");
}

TEST(ReplaceAllTest, LongTextWithManyOccurrences) {
    std::string text;
    std::string expected;
    for (int index = 0; index < 10000; ++index) {
        text += "ab\xE9";
        expected += "-\xE9";
    }
    // Case-insensitive "AB" matches every "ab", all 10000 of them. Case-sensitive matching finds
    // none and returns the text unchanged.
    EXPECT_EQ(replaceAll(text, "AB", "-", false), expected);
    EXPECT_EQ(replaceAll(text, "AB", "-", true), text);
}

} // namespace
} // namespace tomelet::testing
