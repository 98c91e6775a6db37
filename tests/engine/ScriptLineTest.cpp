/*
 * Checks how one script line is taken apart: its command word as written and upper-cased, its
 * kind, and its quoted arguments, plus the errors for an open quote and a wrong argument count.
 * One table drives the first test, which feeds each row to UpperCommandWord, ClassifyLine and
 * SplitArguments and compares all three results. The rows show the word rule: when the trimmed
 * line holds both a space and a quote, the word ends at whichever comes first; otherwise the word
 * is the whole trimmed line.
 */
#include "engine/ScriptArguments.h"
#include "engine/ScriptCommandWord.h"
#include "engine/ScriptLineKind.h"

#include <gtest/gtest.h>
#include <vector>

namespace tomelet {
namespace {

// ok is false only for rows whose last quote is left open. arguments lists the quoted texts
// expected in order, at most ten of them.
struct LineCase {
    std::string_view line;
    std::string_view word;
    // Keyword kinds such as EndIf or Else need the word to be exactly that keyword, so "EndIf
    // .done" gives the word ENDIF  .DONE and stays a Command. "Else \"x\"" is still Else because
    // its word ends at the space.
    LineKind kind;
    std::vector<std::string> arguments;
    bool ok = true;
};

// One row per line as the interpreter reads it (already left-trimmed or not: both must work).
const LineCase lineCases[] = {
    {"", "", LineKind::Empty, {}},
    {" \t ", "", LineKind::Empty, {}},
    {".a comment \"with\" quotes", ".A", LineKind::Comment, {"with"}},
    {"  .done", ".DONE", LineKind::Comment, {}},
    {":start", ":START", LineKind::Label, {}},
    {":Name .comment", ":NAME .COMMENT", LineKind::Label, {}},
    {"SetVar \"[a]\" \"x\"", "SETVAR", LineKind::Command, {"[a]", "x"}},
    {"If \"[a]\" = \"1\"", "IF", LineKind::Command, {"[a]", "1"}},
    {"If \"[a]\" \">\" \"1\"", "IF", LineKind::Command, {"[a]", ">", "1"}},
    {"GotoPage\"Intro\"", "GOTOPAGE\"INTRO\"", LineKind::Command, {"Intro"}},
    {"  GotoNextPage", "GOTONEXTPAGE", LineKind::Command, {}},
    {"GotoNextPage .next", "GOTONEXTPAGE .NEXT", LineKind::Command, {}},
    {"EndIf", "ENDIF", LineKind::EndIf, {}},
    {"endif  ", "ENDIF", LineKind::EndIf, {}},
    {"EndIf  .done", "ENDIF  .DONE", LineKind::Command, {}},
    {"Else", "ELSE", LineKind::Else, {}},
    {"Else .otherwise", "ELSE .OTHERWISE", LineKind::Command, {}},
    {"Else \"x\"", "ELSE", LineKind::Else, {"x"}},
    {"ENDWHILE", "ENDWHILE", LineKind::EndWhile, {}},
    {"EndLoop", "ENDLOOP", LineKind::EndLoop, {}},
    {"DebugOff", "DEBUGOFF", LineKind::DebugOff, {}},
    {"debugon", "DEBUGON", LineKind::DebugOn, {}},
    {"EndIfs", "ENDIFS", LineKind::Command, {}},
    // The quote comes before the space: the word ends at the quote.
    {"Alert\"a\" \"b\"", "ALERT", LineKind::Command, {"a", "b"}},
    // A tab is not the space that ends the word.
    {"SetVar\t\"[a]\" \"x\"", "SETVAR\t", LineKind::Command, {"[a]", "x"}},
    {"Run \"a\tb\"\t\"c\"", "RUN", LineKind::Command, {"a\tb", "c"}},
    {"SetVar \"[a]\" \"\"", "SETVAR", LineKind::Command, {"[a]", ""}},
    {"SetVar \"[a]\" \"x\" trailing text", "SETVAR", LineKind::Command, {"[a]", "x"}},
    {"SetVar \"[a]\"\"x\"", "SETVAR", LineKind::Command, {"[a]", "x"}},
    {"AlertBox \"a\" \"b\" \"c", "ALERTBOX", LineKind::Command, {"a", "b"}, false},
    {"AlertBox \"", "ALERTBOX", LineKind::Command, {}, false},
    {"StrParse \"a b\" \"[#13]\" \"[p]\" \"[n]\"",
     "STRPARSE",
     LineKind::Command,
     {"a b", "[#13]", "[p]", "[n]"}},
    {"Do \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\" \"9\" \"10\" \"11\" \"12\"",
     "DO",
     LineKind::Command,
     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    // Reading stops after ten arguments, so an eleventh quote left open is no error.
    {"Do \"1\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\" \"9\" \"10\" \"open",
     "DO",
     LineKind::Command,
     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    {"do \"\xE9t\xE9\"", "DO", LineKind::Command, {"\xE9t\xE9"}},
    // Upper case follows the code page (Windows-1252 here).
    {"\xE9t\xE9 \"a\"", "\xC9T\xC9", LineKind::Command, {"a"}},
};

TEST(ScriptLineTest, WordKindAndArgumentsOfEachLine) {
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(UpperCommandWord(c.line), c.word);
        const ClassifiedLine classified = ClassifyLine(c.line);
        EXPECT_EQ(classified.kind, c.kind);
        EXPECT_EQ(classified.word, c.word);

        // Arguments are read from the whole line whatever its kind. Text outside quotes is
        // dropped, such as the = of an If row or trailing text, and a comment line still yields
        // its quoted text.
        const WrittenArguments arguments = SplitArguments(c.line);
        EXPECT_EQ(arguments.ok(), c.ok);
        // A count mismatch ends the whole test, not just this row, because ASSERT returns from the
        // test body.
        ASSERT_EQ(arguments.count, static_cast<int>(c.arguments.size()));
        // Every slot from 1 through MaximumArgumentCount is checked, so slots past the count must
        // read as empty strings.
        for (int number = 1; number <= MaximumArgumentCount; ++number) {
            const std::size_t index = static_cast<std::size_t>(number) - 1;
            EXPECT_EQ(arguments[number], index < c.arguments.size() ? c.arguments[index] : "")
                << number;
        }
    }
}

// CommandWord trims both ends, tabs included, but keeps case. With no quote the word runs past
// spaces to the end, as "EndIf  .done" shows.
TEST(ScriptLineTest, CommandWordKeepsItsCase) {
    EXPECT_EQ(CommandWord("  GotoPage \"Intro\""), "GotoPage");
    EXPECT_EQ(CommandWord("\tEndIf  .done \t"), "EndIf  .done");
}

// An open quote marks the split as unclosed. The matching error carries code -1 and its fixed
// message.
TEST(ScriptLineTest, AnOpenQuoteIsErrorMinusOne) {
    const WrittenArguments arguments = SplitArguments("AlertBox \"Title\" \"Message\" \"");
    EXPECT_TRUE(arguments.unclosed);
    EXPECT_EQ(MakeScriptError(MissingQuotationMarkCode),
              (ScriptError{-1, "This expression is missing a quotation mark."}));
}

// Indexing is one-based; 0, negatives and anything past ten yield an empty string rather than
// failing.
TEST(ScriptLineTest, ArgumentsOutsideOneToTenAreEmpty) {
    const WrittenArguments arguments = SplitArguments("SetVar \"a\" \"b\"");
    EXPECT_EQ(arguments[0], "");
    EXPECT_EQ(arguments[-3], "");
    EXPECT_EQ(arguments[11], "");
}

// message stays empty when the count is accepted.
struct CountCase {
    int count;
    int minimum;
    int maximum;
    std::optional<std::string> message;
};

// CheckArgumentCount accepts counts within minimum..maximum inclusive. Otherwise it gives code -2
// with a text that names the minimum even when the count is over the maximum, so 5 in 1..4 reports
// 1.
TEST(ScriptLineTest, ArgumentCountNamesTheMinimum) {
    const CountCase cases[] = {
        {2, 2, 2, std::nullopt},
        {3, 2, 2, "This action requires 2 parameter(s)."},
        {1, 2, 2, "This action requires 2 parameter(s)."},
        // Balloon: one to four arguments; five names the minimum, not the maximum.
        {5, 1, 4, "This action requires 1 parameter(s)."},
        {0, 1, 4, "This action requires 1 parameter(s)."},
        {4, 1, 4, std::nullopt},
        {0, 0, 0, std::nullopt},
        {1, 0, 0, "This action requires 0 parameter(s)."},
        {10, 3, 10, std::nullopt},
    };
    for (const CountCase& c : cases) {
        const std::optional<ScriptError> error = CheckArgumentCount(c.count, c.minimum, c.maximum);
        SCOPED_TRACE(testing::Message() << c.count << " in " << c.minimum << ".." << c.maximum);
        // Presence is checked first, so the dereference below runs only for rows that expect an
        // error.
        ASSERT_EQ(error.has_value(), c.message.has_value());
        if (error) {
            EXPECT_EQ(*error, (ScriptError{-2, *c.message}));
        }
    }
}

} // namespace
} // namespace tomelet
