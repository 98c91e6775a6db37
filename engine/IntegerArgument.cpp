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

// Any number `text` (trimmed) writes, through strtod, into `result`; false when it writes none.
bool readGeneralInteger(std::string_view text, std::int32_t& result) {
    const std::optional<std::string> number = numberInCLocale(text);
    if (!number) return false;
    errno = 0;
    const double value = std::trunc(std::strtod(number->c_str(), nullptr));
    if (std::isnan(value)) return false;
    constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double Highest = std::numeric_limits<std::int32_t>::max();
    if (value <= Lowest) {
        result = std::numeric_limits<std::int32_t>::min();
    } else if (value >= Highest) {
        result = std::numeric_limits<std::int32_t>::max();
    } else {
        result = static_cast<std::int32_t>(value);
    }
    return true;
}

// The reading both entry points share, through an output: a returned optional would pass
// through the stack on every loop counter read.
bool readIntegerInto(std::string_view text, std::int32_t& result) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // A sign and up to nine digits cannot leave the range: read at once, as loop counters are.
    const bool hasSign = !text.empty() && (text.front() == '-' || text.front() == '+');
    if (const auto whole = readShortWholeNumber(text.substr(hasSign), 9)) {
        const auto value = static_cast<std::int32_t>(*whole);
        result = text.front() == '-' ? -value : value;
        return true;
    }
    return readGeneralInteger(text, result);
}

} // namespace

std::optional<std::int32_t> readIntegerArgument(std::string_view text) {
    std::int32_t value = 0;
    if (!readIntegerInto(text, value)) return std::nullopt;
    return value;
}

std::int32_t integerArgument(std::string_view text) {
    std::int32_t value = 0;
    return readIntegerInto(text, value) ? value : 0;
}

} // namespace tomelet
