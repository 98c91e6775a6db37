#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tomelet {

// The kinds of formula tokens, numbered as the formula language numbers them.
enum class FormulaTokenKind : std::uint8_t {
    Plus = 0,
    Minus = 1,
    Times = 2,
    Divide = 3,
    Power = 4,
    OpenParenthesis = 5,
    CloseParenthesis = 6,
    Number = 7,
    Function = 9,
    End = 10,
    Bad = 11,
    Remainder = 12,
};

// The functions of the formula language, in the order their names are tried.
enum class FormulaFunction : std::uint8_t {
    Absolute = 1,
    ArcTangent,
    Cosine,
    Exponential,
    NaturalLogarithm,
    Round,
    Sine,
    SquareRoot,
    Square,
    Truncate,
    Fraction,
};

struct FormulaToken {
    FormulaTokenKind kind = FormulaTokenKind::End;
    long double number = 0;                               // for Number
    FormulaFunction function = FormulaFunction::Absolute; // for Function
};

// Splits an upper-cased formula into tokens, one at a time, skipping spaces.
class FormulaTokenizer {
public:
    explicit FormulaTokenizer(std::string_view text) : text_(text) {}

    // The next token; End once the text is used up. Nothing when a number does not read
    // ("2E") or lies beyond the range of values, which is a math error, not a syntax error.
    std::optional<FormulaToken> next();

private:
    std::optional<FormulaToken> readNumber();
    FormulaToken readFunctionName();

    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace tomelet
