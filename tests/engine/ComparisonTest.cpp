/*
 * Checks the comparison used by conditions. comparisonOperatorOfText accepts exactly six operator
 * spellings. Compare(a, b, op, numericAllowed) compares as numbers only when numbers are allowed
 * and both sides read as numbers; otherwise it compares them as case-sensitive texts. The decimal
 * symbol is process-wide state set through assignDecimalSymbol, so each test that relies on it
 * sets it first, and the last test puts the empty symbol back.
 */
#include "engine/Comparison.h"

#include "engine/LenientNumber.h"

#include <gtest/gtest.h>
#include <string_view>

namespace tomelet {
namespace {

using enum ComparisonOperator;

// No trimming and no other spellings: "==", "!=", "=<" and "=>" are all rejected, and so is the
// empty text.
TEST(ComparisonTest, OperatorTextsMustBeExact) {
    EXPECT_EQ(comparisonOperatorOfText("="), Equal);
    EXPECT_EQ(comparisonOperatorOfText("<>"), NotEqual);
    EXPECT_EQ(comparisonOperatorOfText("<"), Less);
    EXPECT_EQ(comparisonOperatorOfText(">"), Greater);
    EXPECT_EQ(comparisonOperatorOfText("<="), LessOrEqual);
    EXPECT_EQ(comparisonOperatorOfText(">="), GreaterOrEqual);
    for (std::string_view text : {" = ", "==", "=<", "><", "!=", "", "=>", "<>="})
        EXPECT_FALSE(comparisonOperatorOfText(text)) << text;
}

// One row: left text, operator, right text, whether numbers may be compared as numbers, and the
// expected result.
struct CompareCase {
    std::string_view a;
    ComparisonOperator operatorCode;
    std::string_view b;
    bool numericAllowed;
    bool expected;
};

TEST(ComparisonTest, NumbersAndTexts) {
    // An empty symbol leaves the point as the only decimal mark, so "1,5" below stays text and
    // differs from "1.5".
    assignDecimalSymbol("");
    // "9x" is not a number, so "10" and "9x" compare as texts and "1" sorts before "9". The empty
    // text is no number, so "" is less than "0" by text. The two sixteen-digit values differ only
    // past 2 to the 53rd, and the numeric reading makes them equal.
    const CompareCase cases[] = {
        {"10", Greater, "9", true, true},
        {"10", Greater, "9", false, false},
        {"10", Greater, "9x", true, false},
        {"10", Less, "9x", true, true},
        {"1.0", Equal, "1", true, true},
        {" 2 ", Equal, "2", true, true},
        {"-3", Less, "-2.5", true, true},
        {"+4", Equal, "4", true, true},
        {"", Equal, "", true, true},
        {"", Less, "0", true, true},
        {"0", Equal, "", true, false},
        {"ABC", Equal, "ABC", true, true},
        {"abc", Equal, "ABC", true, false},
        {"AB", Less, "ABC", true, true},
        {"ABC", GreaterOrEqual, "AB", true, true},
        {"B", Greater, "ABC", true, true},
        {"\xE9", Greater, "z", true, true},
        {"5", NotEqual, "5.0", false, true},
        {"5", LessOrEqual, "5", true, true},
        {"1.2.3", Greater, "1.2", true, true},
        {".", Equal, ".", true, true},
        {"1,5", Equal, "1.5", true, false},
        {"-0", Equal, "0", true, true},
        {"007", Equal, "7", true, true},
        {"-10", Less, "-9", true, true},
        {"-", Equal, "-", true, true},
        {"999999999999999", Less, "1000000000000000", true, true},
        {"9007199254740993", Equal, "9007199254740992", true, true},
    };
    // The failure message prints the operator as its integer value.
    for (const CompareCase& c : cases)
        EXPECT_EQ(Compare(c.a, c.b, c.operatorCode, c.numericAllowed), c.expected)
            << '"' << c.a << "\" " << static_cast<int>(c.operatorCode) << " \"" << c.b << '"';
}

TEST(ComparisonTest, TheDecimalSymbolAndThePointBothRead) {
    assignDecimalSymbol(",");
    EXPECT_TRUE(Compare("1,5", "1.5", Equal, true));
    EXPECT_TRUE(Compare("2,5", "10", Less, true));
    // A digit for the decimal symbol reads "15" as "1.": whole numbers are no longer plain.
    assignDecimalSymbol("5");
    // With "5" as the decimal symbol, "15" reads as 1 followed by a decimal mark, which equals 1.
    EXPECT_TRUE(Compare("15", "1", Equal, true));
    // Puts the empty symbol back so later tests see the default.
    assignDecimalSymbol("");
}

} // namespace
} // namespace tomelet
