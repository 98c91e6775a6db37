#include "engine/FormulaTokenizer.h"

#include "engine/LenientNumber.h"

#include <array>
#include <charconv>
#include <string>

namespace tomelet {

namespace {

constexpr std::array<std::string_view, 11> FunctionNames = {
    "ABS", "ATAN", "COS", "EXP", "LN", "ROUND", "SIN", "SQRT", "SQR", "TRUNC", "FRAC"};

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isLetter(char character) {
    return character >= 'A' && character <= 'Z';
}

// Whether a number text that from_chars found out of range is too large (rather than too
// small, which reads as 0): the power of ten of its first significant digit.
bool isTooLarge(std::string_view number) {
    long long magnitude = 0;
    std::size_t position = 0;
    bool significant = false;
    for (; position < number.size() && isDigit(number[position]); ++position) {
        if (number[position] != '0') significant = true;
        if (significant) ++magnitude;
    }
    if (position < number.size() && number[position] == '.') {
        for (++position; position < number.size() && isDigit(number[position]); ++position) {
            if (significant) continue;
            if (number[position] != '0') {
                significant = true;
                break;
            }
            --magnitude;
        }
    }
    const std::size_t exponent = number.find('E');
    if (exponent != std::string_view::npos) {
        int value = 0;
        std::string_view digits = number.substr(exponent + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        magnitude += value;
    }
    return magnitude > 0;
}

} // namespace

std::optional<FormulaToken> FormulaTokenizer::next() {
    while (position_ < text_.size() && text_[position_] == ' ')
        ++position_;
    if (position_ >= text_.size()) return FormulaToken{FormulaTokenKind::End};
    const char character = text_[position_];
    if (isDigit(character) || character == '.') return readNumber();
    if (isLetter(character)) return readFunctionName();
    ++position_;
    switch (character) {
    case '+':
        return FormulaToken{FormulaTokenKind::Plus};
    case '-':
        return FormulaToken{FormulaTokenKind::Minus};
    case '*':
        return FormulaToken{FormulaTokenKind::Times};
    case '/':
        return FormulaToken{FormulaTokenKind::Divide};
    case '^':
        return FormulaToken{FormulaTokenKind::Power};
    case '(':
        return FormulaToken{FormulaTokenKind::OpenParenthesis};
    case ')':
        return FormulaToken{FormulaTokenKind::CloseParenthesis};
    case '&':
        return FormulaToken{FormulaTokenKind::Remainder};
    default:
        return FormulaToken{FormulaTokenKind::Bad};
    }
}

std::optional<FormulaToken> FormulaTokenizer::readNumber() {
    // Up to 18 plain digits are exact in a long double: read directly, as most numbers in
    // scripts are, without the general reader.
    std::size_t digitsEnd = position_;
    while (digitsEnd < text_.size() && isDigit(text_[digitsEnd]))
        ++digitsEnd;
    const bool whole =
        digitsEnd == text_.size() || (text_[digitsEnd] != '.' && text_[digitsEnd] != 'E');
    if (const auto value =
            whole ? readShortWholeNumber(text_.substr(position_, digitsEnd - position_), 18)
                  : std::nullopt) {
        position_ = digitsEnd;
        return FormulaToken{FormulaTokenKind::Number, static_cast<long double>(*value)};
    }
    std::string number;
    bool sawPoint = false;
    bool sawDigit = false;
    while (position_ < text_.size()) {
        const char character = text_[position_];
        if (isDigit(character)) {
            sawDigit = true;
        } else if (character == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
        number += character;
        ++position_;
    }
    if (!sawDigit) return FormulaToken{FormulaTokenKind::Bad};
    if (position_ < text_.size() && text_[position_] == 'E') {
        number += 'E';
        ++position_;
        if (position_ < text_.size() && (text_[position_] == '+' || text_[position_] == '-'))
            number += text_[position_++];
        for (int count = 0; count < 4 && position_ < text_.size() && isDigit(text_[position_]);
             ++count)
            number += text_[position_++];
    }
    if (number.front() == '.') number.insert(number.begin(), '0');
    long double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (stop != end) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        if (isTooLarge(number)) return std::nullopt;
        value = 0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return FormulaToken{FormulaTokenKind::Number, value};
}

// Each name is tried in table order against what remains; a match is taken away and the
// later names are tried after it, so the last name that matched is the function.
FormulaToken FormulaTokenizer::readFunctionName() {
    std::optional<FormulaFunction> function;
    for (std::size_t index = 0; index < FunctionNames.size(); ++index) {
        if (text_.substr(position_).starts_with(FunctionNames[index])) {
            position_ += FunctionNames[index].size();
            function = static_cast<FormulaFunction>(index + 1);
        }
    }
    if (!function) {
        ++position_;
        return FormulaToken{FormulaTokenKind::Bad};
    }
    return FormulaToken{FormulaTokenKind::Function, 0, *function};
}

} // namespace tomelet
