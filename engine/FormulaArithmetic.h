#pragma once

#include "engine/FormulaTokenizer.h"

#include <optional>

namespace tomelet {

// The operations of the formula language. Each gives nothing on a math error: division by
// zero, a result out of range, an argument outside the function's domain.

std::optional<long double> formulaAdd(long double left, long double right);
std::optional<long double> formulaSubtract(long double left, long double right);
std::optional<long double> formulaMultiply(long double left, long double right);
std::optional<long double> formulaDivide(long double left, long double right);
// "&": the remainder of the 64-bit integer parts, with the sign of the left operand.
std::optional<long double> formulaRemainder(long double left, long double right);
// "^": whole exponents by multiplication (in logarithmic time), others through logarithms.
std::optional<long double> formulaPower(long double base, long double exponent);
std::optional<long double> formulaFunction(FormulaFunction function, long double argument);

} // namespace tomelet
