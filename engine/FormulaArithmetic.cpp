/*
 * Arithmetic and functions for the formula parser, each giving nothing for a math error so that
 * the parser can report one. A math error is a non-finite result, a zero divisor, a remainder of
 * operands beyond the 64-bit integers, or a power or function outside its domain. Remainder works
 * on integer parts, and powers with whole exponents are computed by squaring.
 */
#include "engine/FormulaArithmetic.h"

#include <cmath>
#include <cstdint>

namespace tomelet {

namespace {

// Infinity from overflow and NaN both become nothing, which the parser's reduceBinary turns into a
// math error.
std::optional<long double> finite(long double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// 2^63, the first value beyond the 64-bit integers.
constexpr long double IntegerLimit = 9223372036854775808.0L;

// Truncates toward zero (-7.9 gives -7); nothing outside [-2^63, 2^63), so the cast to int64 stays
// defined.
std::optional<std::int64_t> integerPart(long double value) {
    const long double truncated = std::trunc(value);
    if (truncated >= IntegerLimit || truncated < -IntegerLimit) return std::nullopt;
    return static_cast<std::int64_t>(truncated);
}

// base^exponent for a whole exponent by squaring. Every partial product stays at or below
// the magnitude of the result, so it overflows exactly when repeated multiplication would.
std::optional<long double> wholePower(long double base, std::uint32_t exponent) {
    // Exponent 5 (binary 101): result becomes base, square becomes base^2 and then base^4, and
    // result ends as base^5.
    long double result = 1;
    long double square = base;
    while (true) {
        if (exponent & 1U) {
            result *= square;
            if (!std::isfinite(result)) return std::nullopt;
        }
        exponent >>= 1U;
        if (exponent == 0) return result;
        square *= square;
        if (!std::isfinite(square)) return std::nullopt;
    }
}

} // namespace

std::optional<long double> formulaAdd(long double left, long double right) {
    return finite(left + right);
}

std::optional<long double> formulaSubtract(long double left, long double right) {
    return finite(left - right);
}

std::optional<long double> formulaMultiply(long double left, long double right) {
    return finite(left * right);
}

std::optional<long double> formulaDivide(long double left, long double right) {
    if (right == 0) return std::nullopt;
    return finite(left / right);
}

// Operands are truncated first, and the sign follows the dividend as with C++ %: 7.9 & 2.5 is 7 %
// 2 = 1, and -7 & 2 is -1.
std::optional<long double> formulaRemainder(long double left, long double right) {
    const std::optional<std::int64_t> dividend = integerPart(left);
    const std::optional<std::int64_t> divisor = integerPart(right);
    if (!dividend || !divisor || *divisor == 0) return std::nullopt;
    // The smallest integer divided by -1 overflows in hardware; its remainder is 0 all the same.
    if (*divisor == -1) return 0.0L;
    return static_cast<long double>(*dividend % *divisor);
}

std::optional<long double> formulaPower(long double base, long double exponent) {
    // Zero to the power 0 gives 1. Zero to a negative whole power reaches formulaDivide(1, 0) and
    // gives nothing.
    if (exponent == 0) return 1.0L;
    if (base == 0 && exponent > 0) return 0.0L;
    // Negative bases work here: (-2)^3 is -8, and (-2)^-2 is 1 / 4 = 0.25.
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L) {
        const std::optional<long double> magnitude =
            wholePower(base, static_cast<std::uint32_t>(std::fabs(exponent)));
        if (!magnitude) return std::nullopt;
        if (exponent > 0) return magnitude;
        return formulaDivide(1, *magnitude);
    }
    // A fractional exponent needs a positive base, so (-8)^0.5 gives nothing.
    if (base <= 0) return std::nullopt;
    return finite(std::pow(base, exponent));
}

std::optional<long double> formulaFunction(FormulaFunction function, long double argument) {
    switch (function) {
    case FormulaFunction::Absolute:
        return std::fabs(argument);
    case FormulaFunction::ArcTangent:
        return std::atan(argument);
    case FormulaFunction::Cosine:
        return finite(std::cos(argument));
    case FormulaFunction::Exponential:
        return finite(std::exp(argument));
    case FormulaFunction::NaturalLogarithm:
        if (argument <= 0) return std::nullopt;
        return std::log(argument);
    // The evaluation runs with rounding to nearest, so halves go to the even neighbour.
    case FormulaFunction::Round:
        return std::nearbyint(argument);
    case FormulaFunction::Sine:
        return finite(std::sin(argument));
    case FormulaFunction::SquareRoot:
        if (argument < 0) return std::nullopt;
        return std::sqrt(argument);
    case FormulaFunction::Square:
        return finite(argument * argument);
    case FormulaFunction::Truncate:
        return std::trunc(argument);
    case FormulaFunction::Fraction:
        // Keeps the sign of the argument: -2.75 gives -0.75.
        return argument - std::trunc(argument);
    }
    return std::nullopt;
}

} // namespace tomelet
