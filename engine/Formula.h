#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

struct FormulaResult {
    // The value written as the caller asked, or "Error" after a syntax or math error.
    std::string text;
    // True only for syntax errors; a math error (division by zero, ...) leaves it false.
    bool syntaxError = false;
};

// Evaluates an arithmetic formula of Math and of Number and Mixed arguments. `decimals` >= 0
// writes fixed notation with that many decimals, < 0 general notation. The decimal symbol is
// the current locale's.
FormulaResult EvaluateFormula(std::string_view formula, int decimals, bool stripCurrency);

// The value EvaluateFormula finds in the text of `left` `operation` `right` (12, '+', 1 for
// "12+1"), when integers compute it exactly; nothing for anything else, which the caller then
// writes out and evaluates. `left` may be negative, `right` not, each below 10^18 in magnitude.
std::optional<std::int64_t> evaluateWholeNumbers(std::int64_t left, char operation,
                                                 std::int64_t right, bool stripCurrency);

// True for texts that are already numbers and so are never evaluated as formulas.
bool IsPlainNumber(std::string_view text);

} // namespace tomelet
