#pragma once

#include <string_view>

namespace tomelet {

struct ArgumentContext;
class ScriptRun;

// Levels of parentheses deeper than this are an invalid expression, so that no expression
// can exhaust the stack.
inline constexpr int MaximumConditionDepth = 200;

// Evaluates the raw (unexpanded) argument of IfEx or WhileEx: comparisons joined by AND and
// OR from left to right, without precedence and without short-circuit, in parentheses to
// any depth up to MaximumConditionDepth. Each operand is prepared as a Mixed argument through
// `context` before it is compared. An error is reported through `run` (InvalidOperatorCode
// with the offending operator or connective, MissingOperatorCode, InvalidExpressionCode); the
// result is then false.
bool EvaluateCondition(std::string_view expression, const ArgumentContext& context, ScriptRun& run);

} // namespace tomelet
