#include "engine/FormulaNumberText.h"

#include "engine/LenientNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tomelet {

namespace {

constexpr int SignificantDigits = 18;

// A value as 18 decimal digits d1 d2 ... d18 meaning 0.d1d2...d18 x 10^(exponent + 1).
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

DecimalDigits decimalDigits(long double value) {
    DecimalDigits result;
    result.negative = std::signbit(value) && value != 0;
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.*Le", SignificantDigits - 1, std::fabs(value));
    const char* cursor = scientific;
    for (; *cursor != 'e' && *cursor != '\0'; ++cursor) {
        if (*cursor >= '0' && *cursor <= '9') result.digits += *cursor;
    }
    if (*cursor == 'e') result.exponent = std::atoi(cursor + 1);
    return result;
}

// A whole value below 10^18 has all its digits among the 18 significant ones, so it is
// written as an integer without printf's digit generation, which scripts' counters would
// otherwise pay for on every line.
std::optional<long long> wholeNumber(long double value) {
    if (!(std::fabs(value) < 1e18L)) return std::nullopt;
    const auto whole = static_cast<long long>(value);
    if (static_cast<long double>(whole) != value) return std::nullopt;
    return whole;
}

} // namespace

std::string writeFormulaWhole(std::int64_t value, int decimals) {
    std::string text = std::to_string(value);
    decimals = std::min(decimals, SignificantDigits);
    if (decimals > 0) {
        text += decimalSymbol();
        text.append(static_cast<std::size_t>(decimals), '0');
    }
    return text;
}

std::string writeFormulaFixed(long double value, int decimals) {
    decimals = std::clamp(decimals, 0, SignificantDigits);
    if (const std::optional<long long> whole = wholeNumber(value))
        return writeFormulaWhole(*whole, decimals);
    DecimalDigits decimal = decimalDigits(value);
    std::string& digits = decimal.digits;
    int integerDigits = decimal.exponent + 1;
    const int kept = integerDigits + decimals;
    if (kept < 0) {
        digits.clear();
    } else if (kept < SignificantDigits) {
        const bool roundUp = digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(kept));
        if (roundUp) {
            int position = kept - 1;
            while (position >= 0 && digits[static_cast<std::size_t>(position)] == '9')
                digits[static_cast<std::size_t>(position--)] = '0';
            if (position >= 0) {
                ++digits[static_cast<std::size_t>(position)];
            } else {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            }
        }
    }
    if (integerDigits < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }
    digits.resize(static_cast<std::size_t>(integerDigits + decimals), '0');
    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    std::string result = decimal.negative && !isZero ? "-" : "";
    result.append(digits, 0, static_cast<std::size_t>(integerDigits));
    if (decimals > 0) {
        result += decimalSymbol();
        result.append(digits, static_cast<std::size_t>(integerDigits), std::string::npos);
    }
    return result;
}

std::string writeFormulaGeneral(long double value) {
    if (const std::optional<long long> whole = wholeNumber(value)) return std::to_string(*whole);
    DecimalDigits decimal = decimalDigits(value);
    std::string& digits = decimal.digits;
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string result = decimal.negative ? "-" : "";
    if (decimal.exponent < -5 || decimal.exponent >= SignificantDigits) {
        result += digits.front();
        if (digits.size() > 1) {
            result += decimalSymbol();
            result.append(digits, 1, std::string::npos);
        }
        result += 'E';
        result += std::to_string(decimal.exponent);
        return result;
    }
    if (decimal.exponent < 0) {
        result += '0';
        result += decimalSymbol();
        result.append(static_cast<std::size_t>(-decimal.exponent - 1), '0');
        result += digits;
        return result;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(decimal.exponent) + 1;
    if (digits.size() < integerDigits) digits.resize(integerDigits, '0');
    result.append(digits, 0, integerDigits);
    if (digits.size() > integerDigits) {
        result += decimalSymbol();
        result.append(digits, integerDigits, std::string::npos);
    }
    return result;
}

} // namespace tomelet
