/*
 * Tests the regular-expression string commands through the CommandTest fixture. Table tests pass
 * rows to RegexTable::check, which runs each command with 3 to 5 arguments and compares the
 * variable [r] with the expected value while requiring an empty LastError. Other tests cover
 * invalid patterns, which must assign nothing and set an error, runaway backtracking that must end
 * with a limit error, deep repetition over long text, and a text argument that names a file, which
 * is read instead of matched.
 */
#include "tests/commands/CommandFixture.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace tomelet::testing {
namespace {

using RegexCommandsTest = CommandTest;

// One row: the command, its arguments as written in a script, and the expected value of [r].
struct RegexCase {
    std::string command;
    std::vector<std::string> arguments;
    std::string result;
};

class RegexTable : public CommandTest {
protected:
    // LastError and r are reset before each row, so a command that assigns nothing shows "before"
    // and fails the comparison.
    void check(const std::vector<RegexCase>& cases) {
        for (const RegexCase& entry : cases) {
            std::string trace = entry.command;
            for (const std::string& argument : entry.arguments)
                trace += " \"" + argument + "\"";
            SCOPED_TRACE(trace);
            variables.SetVariable("LastError", "");
            variables.SetVariable("r", "before");
            const auto& a = entry.arguments;
            // run takes an initializer list, so arguments are passed by count; a row with any
            // other count runs nothing.
            if (a.size() == 3) run(entry.command, {a[0], a[1], a[2]});
            if (a.size() == 4) run(entry.command, {a[0], a[1], a[2], a[3]});
            if (a.size() == 5) run(entry.command, {a[0], a[1], a[2], a[3], a[4]});
            EXPECT_EQ(value("r"), entry.result);
            EXPECT_EQ(lastError(), "");
        }
    }
};

TEST_F(RegexTable, MatchesAndPositions) {
    // Without (?m), ^ matches only at the start of the text. StrRegexPos gives one
    // "position|length" line per match, 1-based and counted in bytes: "a12b345" gives 2|2 and 5|3.
    // Empty matches give length 0, including one past the end, so "x*" on "ab" gives 1, 2 and 3.
    // With (?m), $ matches before the CR of a CRLF (position 2), and (*LF) makes only LF end a
    // line (position 3).
    check({
        {"StrRegexIsMatch", {"b+", "abbc", "[r]"}, "True"},
        {"StrRegexIsMatch", {"^b", "abbc", "[r]"}, "False"},
        {"StrRegexIsMatch", {"^b", "a\nb", "[r]"}, "False"},
        {"StrRegexIsMatch", {"(?m)^b", "a\nb", "[r]"}, "True"},
        {"StrRegexIsMatch", {"c$", "abc", "[r]"}, "True"},
        {"StrRegexIsMatch", {"B", "abc", "[r]"}, "False"},
        {"StrRegexIsMatch", {"(?i)B", "abc", "[r]"}, "True"},
        {"StrRegexIsMatch", {"(?i)\xC9T\xC9", "\xE9t\xE9", "[r]"}, "True"},
        {"StrRegexIsMatch", {"^\\w+$", "caf\xE9", "[r]"}, "True"},
        {"StrRegexIsMatch", {"\\x{20AC}", "price \x80", "[r]"}, "True"},
        {"StrRegexIsMatch", {"", "", "[r]"}, "True"},
        {"StrRegexPos", {"\\d+", "a12b345", "[r]"}, "2|2\r\n5|3\r\n"},
        {"StrRegexPos", {"x", "abc", "[r]"}, ""},
        {"StrRegexPos", {"\xE9+", "\xFF\xE9\xE9z\xE9", "[r]"}, "2|2\r\n5|1\r\n"},
        {"StrRegexPos", {"(?<=-)a", "a-a", "[r]"}, "3|1\r\n"},
        {"StrRegexPos", {"\\bcat", "concat cat", "[r]"}, "8|3\r\n"},
        {"StrRegexPos", {"x*", "ab", "[r]"}, "1|0\r\n2|0\r\n3|0\r\n"},
        {"StrRegexPos", {"a|", "ab", "[r]"}, "1|1\r\n2|0\r\n3|0\r\n"},
        {"StrRegexPos", {"^.", "ab\ncd", "[r]"}, "1|1\r\n"},
        {"StrRegexPos", {"(?m)^.", "ab\ncd", "[r]"}, "1|1\r\n4|1\r\n"},
        {"StrRegexPos", {"(?s)b.c", "ab\ncd", "[r]"}, "2|3\r\n"},
        {"StrRegexPos", {"(?m)$", "a\r\nb", "[r]"}, "2|0\r\n5|0\r\n"},
        {"StrRegexPos", {"(*LF)(?m)$", "a\r\nb", "[r]"}, "3|0\r\n5|0\r\n"},
        {"StrRegexPos", {"(?m)^\\w+$", "ab\r\ncd\r\n", "[r]"}, "1|2\r\n5|2\r\n"},
    });
}

TEST_F(RegexTable, ListsSplitsAndReplacements) {
    // StrRegexList joins matches with the separator, and ".+" stops at CR, LF and CRLF alike.
    // Split keeps empty pieces at the ends (",a," gives "|a|"). Replace expands $ references only
    // when its fourth argument is exactly "True": "true" and an empty argument keep the text
    // literally. A missing group such as $9 gives nothing. StrRegexSubstitute fills the template
    // from the first match only, and gives nothing when there is no match.
    check({
        {"StrRegexList", {"\\d+", "a12b345", ",", "[r]"}, "12,345"},
        {"StrRegexList", {"\\d+", "none", ",", "[r]"}, ""},
        {"StrRegexList", {".+", "ab\r\ncd\rx\ny", ",", "[r]"}, "ab,cd,x,y"},
        {"StrRegexList", {"[#91]\xE0-\xFF[#93]", "a\xE9z\xFF", "", "[r]"}, "\xE9\xFF"},
        {"StrRegexSplit", {",\\s*", "a, b,c", "|", "[r]"}, "a|b|c"},
        {"StrRegexSplit", {",", ",a,", "|", "[r]"}, "|a|"},
        {"StrRegexSplit", {"x", "abc", "|", "[r]"}, "abc"},
        {"StrRegexSplit", {"\\r\\n", "one\r\ntwo", ";", "[r]"}, "one;two"},
        {"StrRegexReplace", {"(\\w+)-(\\w+)", "ab-cd", "$2-$1", "True", "[r]"}, "cd-ab"},
        {"StrRegexReplace", {"(\\w+)-(\\w+)", "ab-cd", "$2-$1", "true", "[r]"}, "$2-$1"},
        {"StrRegexReplace", {"(\\w+)-(\\w+)", "ab-cd", "${2}x$$", "True", "[r]"}, "cdx$"},
        {"StrRegexReplace", {"(?<first>a)", "bab", "<${first}>", "True", "[r]"}, "b<a>b"},
        {"StrRegexReplace", {"(a)", "bab", "<$9>", "True", "[r]"}, "b<>b"},
        {"StrRegexReplace", {"a", "aAa", "x", "", "[r]"}, "xAx"},
        {"StrRegexReplace", {"(?i)a", "aAa", "x", "", "[r]"}, "xxx"},
        {"StrRegexReplace", {"^", "l1\nl2", "> ", "", "[r]"}, "> l1\nl2"},
        {"StrRegexReplace", {"(?m)^", "l1\nl2", "> ", "", "[r]"}, "> l1\n> l2"},
        {"StrRegexReplace", {"\xE9", "caf\xE9", "\xC9\x80", "", "[r]"}, "caf\xC9\x80"},
        {"StrRegexReplace", {"x*", "ab", "-", "", "[r]"}, "-a-b-"},
        {"StrRegexSubstitute", {"(\\d+)/(\\d+)", "on 12/5 and 3/4", "$2.$1", "[r]"}, "5.12"},
        {"StrRegexSubstitute", {"(\\d+)", "none", "$1", "[r]"}, ""},
        {"StrRegexSubstitute", {"(\\d+)", "n7", "#$1#", "[r]"}, "#7#"},
    });
}

// A row for a command that must fail: the command and its arguments only.
struct FailureCase {
    std::string command;
    std::vector<std::string> arguments;
};

TEST_F(RegexCommandsTest, InvalidExpressionsReportAndAssignNothing) {
    // Each pattern is invalid. The last row's pattern is valid, but its replacement is a lone "$"
    // with substitution on, which must also fail.
    const std::vector<FailureCase> cases = {
        {"StrRegexIsMatch", {"(ab", "ab", "[r]"}},
        {"StrRegexPos", {"[#91]a-", "ab", "[r]"}},
        {"StrRegexList", {"*", "ab", ",", "[r]"}},
        {"StrRegexSplit", {"a{2,1}", "ab", ",", "[r]"}},
        {"StrRegexReplace", {"(?<n", "ab", "x", "", "[r]"}},
        {"StrRegexSubstitute", {"\\", "ab", "x", "[r]"}},
        {"StrRegexReplace", {"(a)", "ab", "$", "True", "[r]"}},
    };
    for (const FailureCase& entry : cases) {
        SCOPED_TRACE(entry.command + " " + entry.arguments[0]);
        variables.SetVariable("r", "before");
        variables.SetVariable("LastError", "");
        const auto& a = entry.arguments;
        if (a.size() == 3) run(entry.command, {a[0], a[1], a[2]});
        if (a.size() == 4) run(entry.command, {a[0], a[1], a[2], a[3]});
        if (a.size() == 5) run(entry.command, {a[0], a[1], a[2], a[3], a[4]});
        EXPECT_EQ(value("r"), "before");
        EXPECT_NE(lastError(), "");
    }
}

TEST_F(RegexCommandsTest, TheErrorNamesWhereAndWhat) {
    run("StrRegexIsMatch", {"ab(c", "abc", "[r]"});
    // The pattern "ab(c" has four characters, so position 5 lies just past its end, where the
    // closing parenthesis is missing.
    EXPECT_EQ(lastError(),
              "Invalid regular expression at position 5: missing closing parenthesis.");
}

TEST_F(RegexCommandsTest, SuccessKeepsAnEarlierError) {
    variables.SetVariable("LastError", "earlier");
    // Unlike FileSize, a successful regex command leaves an earlier error in LastError.
    run("StrRegexIsMatch", {"a", "a", "[r]"});
    EXPECT_EQ(value("r"), "True");
    EXPECT_EQ(lastError(), "earlier");
}

// Nested repetition against a text that almost matches backtracks exponentially; the limits
// turn it into an error instead of a hang.
TEST_F(RegexCommandsTest, CatastrophicBacktrackingEndsWithALimitError) {
    // Forty a's followed by "!" can never match "^(a+)+$", so the matcher tries every way of
    // splitting the a's. The 20-second bound only catches a hang; the error must mention "limit".
    const std::string text = std::string(40, 'a') + "!";
    for (const char* command : {"StrRegexIsMatch", "StrRegexPos"}) {
        SCOPED_TRACE(command);
        variables.SetVariable("LastError", "");
        variables.SetVariable("r", "before");
        const auto started = std::chrono::steady_clock::now();
        run(command, {"^(a+)+$", text, "[r]"});
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_EQ(value("r"), "before");
        EXPECT_NE(lastError().find("limit"), std::string::npos) << lastError();
    }
    variables.SetVariable("LastError", "");
    // StrRegexReplace must hit the same limit with a different nested pattern.
    run("StrRegexReplace", {"(x+x+)+$", std::string(40, 'x') + "!", "-", "", "[r]"});
    EXPECT_NE(lastError().find("limit"), std::string::npos) << lastError();
}

// Each repetition of a group takes room on the matcher's stack, so a long text needs more
// than a few thousand characters' worth of it.
TEST_F(RegexCommandsTest, RepeatedGroupsMatchOverALongText) {
    std::string text;
    // 50,000 repetitions of "ab", 100,000 characters, each a repetition of the group.
    while (text.size() < 100'000)
        text += "ab";
    run("StrRegexIsMatch", {"^(a|b)*$", text, "[r]"});
    EXPECT_EQ(value("r"), "True");
    run("StrRegexReplace", {"(?:a|b)+", text + "!" + text, "x", "", "[r]"});
    EXPECT_EQ(value("r"), "x!x");
    EXPECT_EQ(lastError(), "");
}

TEST_F(RegexCommandsTest, PosAndListReadANamedFile) {
    TemporaryFolder folder;
    const std::string file = (folder / "words.txt").string();
    std::ofstream(file, std::ios::binary) << "one 22\r\nthree 4444";
    // The text argument names an existing file, so its contents are matched: in "one 22\r\nthree
    // 4444", 22 lies at byte 5 and 4444 at byte 15.
    run("StrRegexPos", {"\\d+", file, "[r]"});
    EXPECT_EQ(value("r"), "5|2\r\n15|4\r\n");
    run("StrRegexList", {"\\d+", file, "+", "[r]"});
    EXPECT_EQ(value("r"), "22+4444");
    // Split works on the text itself.
    run("StrRegexSplit", {"/", file, "|", "[r]"});
    // Split does not read the file: the expected pieces are the path itself, split on '/'.
    std::string pieces = file;
    std::replace(pieces.begin(), pieces.end(), '/', '|');
    EXPECT_EQ(value("r"), pieces);
}

TEST_F(RegexCommandsTest, ATextWithoutExtensionOrFileIsMatchedItself) {
    TemporaryFolder folder;
    const std::string missing = (folder / "absent.txt").string();
    // A name with an extension but no file behind it is matched as text. So is a folder path
    // without an extension, whose words give a non-empty list.
    run("StrRegexList", {"absent\\.txt", missing, ",", "[r]"});
    EXPECT_EQ(value("r"), "absent.txt");
    run("StrRegexList", {"\\w+", folder.path().string(), ",", "[r]"});
    EXPECT_NE(value("r"), "");
}

} // namespace
} // namespace tomelet::testing
