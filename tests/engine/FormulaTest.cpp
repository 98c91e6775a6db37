#include "engine/Formula.h"

#include "engine/LenientNumber.h"
#include "engine/LocaleSettings.h"

#include <cfenv>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace tomelet {
namespace {

// Each test starts and ends with the English locale and no assigned decimal symbol.
class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        setCurrentLocale(LocaleSettings{});
        assignDecimalSymbol("");
    }
};

struct FormulaCase {
    std::string_view formula;
    int decimals;
    std::string_view expected;
};

void expectResults(std::initializer_list<FormulaCase> cases, bool stripCurrency = false) {
    for (const FormulaCase& formulaCase : cases) {
        const FormulaResult result =
            EvaluateFormula(formulaCase.formula, formulaCase.decimals, stripCurrency);
        EXPECT_EQ(result.text, formulaCase.expected) << formulaCase.formula;
        EXPECT_FALSE(result.syntaxError) << formulaCase.formula;
    }
}

void expectSyntaxErrors(std::initializer_list<std::string_view> formulas) {
    for (std::string_view formula : formulas) {
        const FormulaResult result = EvaluateFormula(formula, 0, false);
        EXPECT_EQ(result.text, "Error") << formula;
        EXPECT_TRUE(result.syntaxError) << formula;
    }
}

void expectMathErrors(std::initializer_list<std::string_view> formulas) {
    for (std::string_view formula : formulas) {
        const FormulaResult result = EvaluateFormula(formula, -1, false);
        EXPECT_EQ(result.text, "Error") << formula;
        EXPECT_FALSE(result.syntaxError) << formula;
    }
}

TEST_F(FormulaTest, PrecedenceAndGrouping) {
    expectResults({
        {"2+3*4", 0, "14"},    {"(2+3)*4", 0, "20"},
        {"7&3", 0, "1"},       {"-7&3", 0, "-1"},
        {"7&-3", 0, "1"},      {"2^3^2", 0, "512"},
        {"-2^2", 0, "4"},      {"2^-1", -1, "0.5"},
        {"3*-2", 0, "-6"},     {"10-4-3", 0, "3"},
        {"100/10/5", 0, "2"},  {"2*3^2", 0, "18"},
        {"1+2*3-4/2", 0, "5"}, {"-(2+3)", 0, "-5"},
        {"2--3", 0, "5"},      {"8&3*2", 0, "4"},
        {"7.9&3.9", 0, "1"},   {"+5", 0, "5"},
        {"  1 + 2  ", 0, "3"}, {"((((((((((1))))))))))", 0, "1"},
    });
}

TEST_F(FormulaTest, PowersAndTheirLimits) {
    expectResults({
        {"0^0", 0, "1"},
        {"0^3", 0, "0"},
        {"(-2)^3", 0, "-8"},
        {"2^10", 0, "1024"},
        {"2^-2", -1, "0.25"},
        {"4^0.5", -1, "2"},
        {"1^2000000000", 0, "1"},
        {"(-1)^2147483647", 0, "-1"},
        {"0.5^2147483647", 0, "0"},
    });
    expectMathErrors({"0^-1", "(-8)^0.5", "0^-0.5", "2^-2147483647", "2^2147483647", "10^5000"});
}

TEST_F(FormulaTest, Functions) {
    expectResults({
        {"sqrt(16)", 0, "4"},
        {"SQR(3)", 0, "9"},
        {"ABS(-2.5)", -1, "2.5"},
        {"ROUND(2.5)", 0, "2"},
        {"ROUND(3.5)", 0, "4"},
        {"ROUND(-2.5)", 0, "-2"},
        {"ROUND(2.51)", 0, "3"},
        {"TRUNC(-2.7)", 0, "-2"},
        {"FRAC(-2.75)", -1, "-0.75"},
        {"LN(EXP(2))", -1, "2"},
        {"COS(0)+SIN(0)", 0, "1"},
        {"ATAN(1)*4", 6, "3.141593"},
        {"2*sqrt(9)^2", 0, "18"},
        // Every name is tried in turn on what the earlier matches left: the last one counts.
        {"ABSCOS(0)", 0, "1"},
        {"SQRTSQR(3)", 0, "9"},
    });
    expectSyntaxErrors({"SQRT16", "SQRT 16", "PI", "SINLN(1)", "SQRTX(4)", "ABS(1", "ABS()"});
    expectMathErrors({"LN(0)", "LN(-1)", "SQRT(-1)", "EXP(100000)"});
}

TEST_F(FormulaTest, FixedAndGeneralNotation) {
    expectResults({
        {"10/4", 2, "2.50"},
        {"10/4", -1, "2.5"},
        {"10/4", 0, "3"},
        {"-10/4", 0, "-3"},
        {"0.125", 2, "0.13"},
        {"2.675", 2, "2.68"},
        {"-0.001", 2, "0.00"},
        {"1/3", -1, "0.333333333333333333"},
        {"2/3", -1, "0.666666666666666667"},
        {"0.1+0.2", -1, "0.3"},
        {"1E20", -1, "1E20"},
        {"1.5E-7", -1, "1.5E-7"},
        {"0.00001", -1, "0.00001"},
        {"123456789012345678", -1, "123456789012345678"},
        {"1234567890123456789", -1, "1.23456789012345679E18"},
        {"1E20", 0, "100000000000000000000"},
        {"1/3", 30, "0.333333333333333333"},
        {"5.", 1, "5.0"},
        {".5", -1, "0.5"},
        {"1.5E+3", 0, "1500"},
        {"1E-5000", -1, "0"},
        {"0*-1", -1, "0"},
    });
}

TEST_F(FormulaTest, MalformedFormulasAreSyntaxErrors) {
    expectSyntaxErrors({"2+",  "",    " ",   "--2",   "2*+3", "(",        ")",        "(1",
                        "1)",  "()",  "1 2", "1.2.3", ".",    "2 ^",      "*2",       "a",
                        "1+#", "1,5", "$5",  "2(3)",  "- -2", "12E12345", "1E+1234 5"});
}

TEST_F(FormulaTest, MathErrorsAreNotSyntaxErrors) {
    expectMathErrors(
        {"1/0", "5&0", "5&0.5", "2E", "2E+", "1E9999", "1E4000*1E4000", "1E19&2", "1/(1-1)"});
}

TEST_F(FormulaTest, TheStackHoldsTwentyEntries) {
    // Each open parenthesis keeps one entry until it closes.
    expectResults({{std::string(17, '(') + "1" + std::string(17, ')'), 0, "1"}});
    expectSyntaxErrors({std::string(18, '(') + "1" + std::string(18, ')'),
                        std::string(100000, '(') + "1" + std::string(100000, ')')});
    // A long chain that groups to the left never grows the stack; one that groups to the
    // right keeps two entries per operator.
    std::string sum = "1";
    for (int count = 0; count < 20000; ++count)
        sum += "+1";
    expectResults({{sum, 0, "20001"}});
    std::string power = "1";
    for (int count = 0; count < 10; ++count)
        power += "^1";
    expectSyntaxErrors({power});
}

TEST_F(FormulaTest, DecimalSymbolAndCurrency) {
    expectResults({{"$12.50*2", 2, "25.00"},
                   {"\xA3"
                    "3+\x80"
                    "2+\xA5"
                    "1+\xA2"
                    "1",
                    0, "7"}},
                  true);
    expectSyntaxErrors({"$12.50*2"});

    LocaleSettings locale;
    locale.currencySymbol = "kr";
    locale.decimalSeparator = ",";
    setCurrentLocale(locale);
    expectResults({{"1,5*2", 1, "3,0"}, {"10/4", -1, "2,5"}, {"kr 2,5 * 2", 2, "5,00"}}, true);
    assignDecimalSymbol(".");
    expectResults({{"1.5*2", 1, "3.0"}});
}

// Whole numbers around one operator are the commonest formulas and take a shorter way; it
// must agree with the parser at the edges of exact whole numbers and give way to it wherever
// the decimal or currency symbol makes the text mean something else.
TEST_F(FormulaTest, WholeNumbersAroundOneOperator) {
    expectResults({
        {"12+1", -1, "13"},
        {"3-5", -1, "-2"},
        {"2-7", 2, "-5.00"},
        {"6/4", -1, "1.5"},
        {"7&2", 0, "1"},
        {"0-0", 1, "0.0"},
        {"999999999999999998+1", -1, "999999999999999999"},
        {"999999999999999999+1", -1, "1E18"},
        {"999999999999999999+1", 0, "1000000000000000000"},
        {"1234567890123456789+0", -1, "1.23456789012345679E18"},
        {"-3*4", -1, "-12"},
        {"-0", 1, "0.0"},
        {"42", 2, "42.00"},
        {"12/4", 2, "3.00"},
        {"-12/5", -1, "-2.4"},
        {"123456789*1000000000", -1, "123456789000000000"},
        {"1000000000*1000000000", -1, "1E18"},
        {"3037000500*3037000500", -1, "9.22337203700025E18"},
        {"-999999999999999999-1", -1, "-1E18"},
        {"-999999999999999999-1", 0, "-1000000000000000000"},
    });
    expectMathErrors({"5/0", "5&0"});
    expectSyntaxErrors({"5+", "+", "5++5"});

    assignDecimalSymbol("&");
    expectResults({{"7&2", -1, "7&2"}});
    assignDecimalSymbol("");
    LocaleSettings locale;
    locale.currencySymbol = "1";
    setCurrentLocale(locale);
    expectResults({{"21+31", -1, "5"}}, true);
}

// A text that begins with a letter no function name begins with is refused before it is
// prepared; one that begins with a function's letter is read, and so is one whose first
// letter the decimal or currency symbol takes away.
TEST_F(FormulaTest, TextsBeginningWithALetter) {
    expectSyntaxErrors({"Hello 5", "item 3 of 5", "  Name+1", "x", "Zero"});
    expectResults({{"abs(0-2)", -1, "2"},
                   {"  sqrt(16)", -1, "4"},
                   {"exp(0)", -1, "1"},
                   {"Trunc(2.7)+Frac(0.5)", 1, "2.5"},
                   {"ln(1)", -1, "0"},
                   {"Cos(0)", -1, "1"},
                   {"round(1.4)", -1, "1"}});
    LocaleSettings locale;
    locale.currencySymbol = "kr";
    setCurrentLocale(locale);
    expectResults({{"kr5*2", -1, "10"}}, true);
    expectSyntaxErrors({"kr5*2"});
    setCurrentLocale(LocaleSettings{});
    assignDecimalSymbol("X");
    expectResults({{"x5*2", -1, "1"}});
}

TEST_F(FormulaTest, RoundingModeIsNearestAndRestored) {
    std::fesetround(FE_UPWARD);
    const FormulaResult result = EvaluateFormula("ROUND(2.5)+1/3", 16, false);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(result.text, "2.3333333333333333");
}

TEST_F(FormulaTest, PlainNumbers) {
    for (std::string_view text : {"12", "-3.5", " 7", ".5", "1 000", "1.2.3"})
        EXPECT_TRUE(IsPlainNumber(text)) << text;
    for (std::string_view text : {"", "1-2", "+1", "1e5", "2*3", "--1", "1,5"})
        EXPECT_FALSE(IsPlainNumber(text)) << text;
    assignDecimalSymbol(",");
    EXPECT_TRUE(IsPlainNumber(",5"));
    EXPECT_TRUE(IsPlainNumber("1,5"));
}

} // namespace
} // namespace tomelet
