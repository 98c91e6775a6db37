/*
 * Checks EvaluateCondition, which splits a condition into comparisons joined by AND or OR,
 * prepares each operand as a mixed argument against a variable store, and compares the results.
 * Connectives are matched in any case and group strictly from the left. Every comparison is
 * evaluated, even after the result is settled. A failure gives false together with exactly one
 * report, which carries a code and, for an unknown operator, the offending token. Nesting past
 * MaximumConditionDepth is refused.
 */
#include "engine/ConditionExpression.h"

#include "engine/ArgumentPreparation.h"
#include "engine/Comparison.h"
#include "tests/engine/VariableStoreFixture.h"
#include "tests/support/RecordingScriptRun.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace tomelet {
namespace {

class ConditionExpressionTest : public test::VariableStoreTest {
protected:
    // Clears the recorded reports first, so each check sees only the reports of its own
    // evaluation.
    bool evaluate(std::string_view expression) {
        run.reports.clear();
        return EvaluateCondition(expression, context, run);
    }
    // Evaluates an expression that must fail: false, and exactly one report.
    void expectError(std::string_view expression, int code, std::string_view text = {}) {
        EXPECT_FALSE(evaluate(expression)) << expression;
        ASSERT_EQ(run.reports.size(), 1U) << expression;
        EXPECT_EQ(run.reports[0].code, code) << expression;
        EXPECT_EQ(run.reports[0].text, text) << expression;
    }
    // Expects the given result and no report at all.
    void expectValue(std::string_view expression, bool expected) {
        EXPECT_EQ(evaluate(expression), expected) << expression;
        // The streamed text is built only when the check fails, that is, when reports is not
        // empty, so front() always has an element.
        EXPECT_TRUE(run.reports.empty()) << expression << ": " << run.reports.front().code;
    }

    // Operands are prepared against the fixture's store, so variables set in a test are visible to
    // the expressions.
    ArgumentContext context{store};
    testing::RecordingScriptRun run;
};

TEST_F(ConditionExpressionTest, ConnectivesGroupFromTheLeftWithoutPrecedence) {
    store.SetVariable("a", "1");
    store.SetVariable("b", "5");
    store.SetVariable("c", "5");
    // ((a = 1 OR b = 2) AND c = 3) is false; AND first would make it true.
    expectValue("[a] = 1 OR [b] = 2 AND [c] = 3", false);
    expectValue("[a] = 1 OR ([b] = 2 AND [c] = 3)", true);
    expectValue("[c] = 3 AND [b] = 2 OR [a] = 1", true);
    expectValue("[a] = 1 and [b] = 5 Or [c] = 0", true);
    expectValue("([a] = 1)", true);
    expectValue("(([a] = 2) OR ([b] <> 5)) OR [c] >= 6", false);
    expectValue("[a]=1 AND [b]<6", true);
    // A connective is a token of its own only when something outside the operand ends it.
    expectError("[a]=1AND[b]<6", InvalidOperatorCode, "<");
    // Here "1" ends the right operand and "AND[b]" stands where a connective belongs, so it is
    // reported. Without any space, "1AND[b]" is the whole operand and "<" is the token reported.
    expectError("[a]=1 AND[b]<6", InvalidOperatorCode, "AND[b]");
}

TEST_F(ConditionExpressionTest, OperandsArePreparedAsMixedArguments) {
    store.SetVariable("name", "John Smith");
    store.SetVariable("n", "10");
    store.SetVariable("word", "abc");
    store.SetVariable("tricky", "x = y OR");
    // Condition comparisons of text ignore case, so the name matches in either case, unlike a
    // plain Compare.
    expectValue("[name] = [#34]John Smith[#34]", true);
    expectValue("[name] = [#34]JOHN SMITH[#34]", true);
    expectValue("[n] > 9", true);
    // "9x" is not a number, so "10" and "9x" compare as texts and "1" sorts first.
    expectValue("[n] > 9x", false);
    // Operands are evaluated, so [n]*2 becomes 20 before the comparison.
    expectValue("[n]*2 = 20", true);
    expectValue("[word] = ABC", true);
    // A leading "!" stays part of the text: "!abc" differs from ABC but equals "!abc".
    expectValue("![word] = ABC", false);
    expectValue("![word] = !abc", true);
    // The value is substituted after the condition is split, so the "=" and "OR" inside it never
    // act as operator or connective.
    expectValue("[tricky] = [#34]x = y or[#34]", true);
    // An undefined variable gives an empty operand.
    expectValue("[#34][#34] = [undefined]", true);
    // A quoted "(" is an operand, not a parenthesis.
    expectValue("\"(\" = \"(\"", true);
    // CR LF pairs separate tokens as spaces do.
    expectValue("[n]\r\n=\r\n10", true);
}

// Both sides of AND and OR are evaluated even when the first comparison decides the result; the
// clock-read counter shows that [Ticks] was read each time.
TEST_F(ConditionExpressionTest, EveryComparisonIsEvaluated) {
    store.SetVariable("a", "1");
    expectValue("[a] = 0 AND [Ticks] = 1", false);
    EXPECT_EQ(system.clockReads, 1);
    expectValue("[a] = 1 OR [Ticks] = 1", true);
    EXPECT_EQ(system.clockReads, 2);
}

TEST_F(ConditionExpressionTest, ErrorsAndTheirTexts) {
    // A missing operator is reported with no text. An unknown operator or connective carries its
    // token. Empty input, a dangling operator or connective, and empty parentheses are invalid
    // expressions.
    expectError("[a] 1", MissingOperatorCode);
    expectError("[a]", MissingOperatorCode);
    expectError("[a] \"\" 1", MissingOperatorCode);
    expectError("[a] = 1 XOR [b] = 2", InvalidOperatorCode, "XOR");
    expectError("[a] =< 1", InvalidOperatorCode, "=<");
    expectError("[a] == 1", InvalidOperatorCode, "==");
    expectError("[a] = 1 + 2", InvalidOperatorCode, "+");
    expectError("", InvalidExpressionCode);
    expectError("   ", InvalidExpressionCode);
    expectError("[a] =", InvalidExpressionCode);
    expectError("[a] = 1 AND", InvalidExpressionCode);
    expectError("[a] = 1 AND ()", InvalidExpressionCode);
    expectError("([a] = 1 OR)", InvalidExpressionCode);
}

// Exactly MaximumConditionDepth levels still evaluate. One more level, or a million unclosed
// parentheses, must give the error and not a crash.
TEST_F(ConditionExpressionTest, DeepParenthesesEndInAnErrorNotACrash) {
    store.SetVariable("a", "1");
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '(') + "[a] = 1" +
               std::string(static_cast<std::size_t>(depth), ')');
    };
    expectValue(nested(MaximumConditionDepth), true);
    expectError(nested(MaximumConditionDepth + 1), InvalidExpressionCode);
    expectError(std::string(1000000, '('), InvalidExpressionCode);
}

} // namespace
} // namespace tomelet
