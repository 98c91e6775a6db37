#include "engine/Comparison.h"

#include "engine/LenientNumber.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tomelet {

namespace {

constexpr std::array<std::string_view, 6> OperatorTexts = {"=", "<>", "<", ">", "<=", ">="};

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// Whether `text` is a floating point number: spaces, a sign, digits with one decimal symbol
// ("." counting as one too), an optional exponent, spaces.
bool readsAsNumber(std::string_view text) {
    const char symbol = decimalSymbol();
    std::size_t position = 0;
    auto skipSpaces = [&] {
        while (position < text.size() && text[position] == ' ')
            ++position;
    };
    auto skipDigits = [&] {
        const std::size_t start = position;
        while (position < text.size() && isDigit(text[position]))
            ++position;
        return position > start;
    };
    auto skipSign = [&] {
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
    };
    skipSpaces();
    skipSign();
    bool sawDigit = skipDigits();
    if (position < text.size() && (text[position] == '.' || text[position] == symbol)) {
        ++position;
        sawDigit = skipDigits() || sawDigit;
    }
    if (!sawDigit) return false;
    if (position < text.size() && (text[position] == 'E' || text[position] == 'e')) {
        ++position;
        skipSign();
        if (!skipDigits()) return false;
    }
    skipSpaces();
    return position == text.size();
}

// A "-" and up to 15 digits, the texts compared most: read at once as the value
// readLenientNumber gives them, unless the decimal symbol is a digit or "-" (see
// wholeNumbersReadPlainly). Nothing for other texts.
std::optional<std::int64_t> shortWholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::optional<std::uint64_t> digits = readShortWholeNumber(text.substr(negative), 15);
    if (!digits) return std::nullopt;
    const auto value = static_cast<std::int64_t>(*digits);
    return negative ? -value : value;
}

// A decimal symbol that is a digit or "-" changes how readLenientNumber reads whole numbers.
bool wholeNumbersReadPlainly() {
    const char symbol = decimalSymbol();
    return !isDigit(symbol) && symbol != '-';
}

template <typename Value>
bool holds(const Value& left, const Value& right, ComparisonOperator operatorCode) {
    switch (operatorCode) {
    case ComparisonOperator::Equal:
        return left == right;
    case ComparisonOperator::NotEqual:
        return left != right;
    case ComparisonOperator::Less:
        return left < right;
    case ComparisonOperator::Greater:
        return left > right;
    case ComparisonOperator::LessOrEqual:
        return left <= right;
    case ComparisonOperator::GreaterOrEqual:
        return left >= right;
    }
    return false;
}

} // namespace

std::optional<ComparisonOperator> comparisonOperatorOfText(std::string_view text) {
    for (std::size_t index = 0; index < OperatorTexts.size(); ++index)
        if (text == OperatorTexts[index]) return static_cast<ComparisonOperator>(index + 1);
    return std::nullopt;
}

bool Compare(std::string_view a, std::string_view b, ComparisonOperator operatorCode,
             bool numericAllowed) {
    if (numericAllowed) {
        const std::optional<std::int64_t> left = shortWholeNumber(a);
        const std::optional<std::int64_t> right = left ? shortWholeNumber(b) : std::nullopt;
        if (right && wholeNumbersReadPlainly()) return holds(*left, *right, operatorCode);
    }
    if (numericAllowed && !a.empty() && !b.empty() && readsAsNumber(a) && readsAsNumber(b))
        return holds(readLenientNumber(a), readLenientNumber(b), operatorCode);
    // memcmp compares bytes as unsigned values, so characters above 127 sort after ASCII.
    const std::size_t common = std::min(a.size(), b.size());
    int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    if (order == 0) order = a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    return holds(order, 0, operatorCode);
}

} // namespace tomelet
