#include "engine/IntegerArgument.h"

#include "engine/LenientNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tomelet {

namespace {

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// Sign, digits with one decimal symbol, an optional exponent: written with "." so that
// strtod reads it in the "C" locale whatever the decimal symbol is.
std::optional<std::string> numberInCLocale(std::string_view text) {
    const char symbol = decimalSymbol();
    std::string number;
    std::size_t position = 0;
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        number += text[position++];
    bool digits = false;
    while (position < text.size() && isDigit(text[position])) {
        number += text[position++];
        digits = true;
    }
    if (position < text.size() && text[position] == symbol) {
        number += '.';
        ++position;
        while (position < text.size() && isDigit(text[position])) {
            number += text[position++];
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        number += 'e';
        ++position;
        if (position < text.size() && (text[position] == '-' || text[position] == '+'))
            number += text[position++];
        bool exponentDigits = false;
        while (position < text.size() && isDigit(text[position])) {
            number += text[position++];
            exponentDigits = true;
        }
        if (!exponentDigits) return std::nullopt;
    }
    if (position != text.size()) return std::nullopt;
    return number;
}

} // namespace

std::optional<std::int32_t> readIntegerArgument(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // A sign and up to nine digits cannot leave the range: read at once, as loop counters are.
    const bool hasSign = !text.empty() && (text.front() == '-' || text.front() == '+');
    if (const auto whole = readShortWholeNumber(text.substr(hasSign), 9)) {
        const auto value = static_cast<std::int32_t>(*whole);
        return text.front() == '-' ? -value : value;
    }
    const std::optional<std::string> number = numberInCLocale(text);
    if (!number) return std::nullopt;
    errno = 0;
    const double value = std::trunc(std::strtod(number->c_str(), nullptr));
    if (std::isnan(value)) return std::nullopt;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::int32_t integerArgument(std::string_view text) {
    return readIntegerArgument(text).value_or(0);
}

} // namespace tomelet
