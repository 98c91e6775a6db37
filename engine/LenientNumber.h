#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

namespace detail {
// The decimal symbol as last worked out, or -1 when a setting it comes from has changed
// since. Atomic: any thread may ask for it.
inline std::atomic<int> knownDecimalSymbol{-1};
char workOutDecimalSymbol();
// Moves on whenever the decimal symbol or the locale changes.
inline std::atomic<std::uint32_t> numberSettingsRevision{1};
} // namespace detail

// The decimal symbol every number reading and writing uses: the one set through
// [DecimalSymbol], else the locale's decimal separator, else ".". Asked for on every number a
// script line reads, so it is kept until a setting changes.
inline char decimalSymbol() {
    const int known = detail::knownDecimalSymbol.load(std::memory_order_relaxed);
    return known >= 0 ? static_cast<char>(known) : detail::workOutDecimalSymbol();
}
// Called when the locale changes.
void forgetDecimalSymbol();
// Changes whenever the settings that numbers are read and written with change: what is
// worked out from them can be kept together with it.
inline std::uint32_t numberSettingsRevision() {
    return detail::numberSettingsRevision.load(std::memory_order_acquire);
}
// What writing [DecimalSymbol] does: a one-character value becomes the decimal symbol; any
// other value goes back to the locale's.
void assignDecimalSymbol(std::string_view value);

// The forgiving reading of money and user input: digits, "-" and the decimal symbol are
// kept, every "." and "," becomes the decimal symbol, anything else is dropped, and the rest
// is read as a number. 0 when the rest does not read ("$1,234.50" has two separators left)
// or is out of range. "$12.5" -> 12.5, "1,5" -> 1.5, "-3" -> -3.
double readLenientNumber(std::string_view text);

// A 32-bit integer written in decimal: leading spaces, an optional sign, digits, nothing
// after. Nothing for any other text or a value out of range.
std::optional<std::int32_t> readInteger(std::string_view text);
// The same with 0 for a text that does not read, as values written to system variables are.
std::int32_t readIntegerOrZero(std::string_view text);

// `digits` as a whole number when it is 1 to `maximumDigits` decimal digits and nothing else
// (at most 19, which always fit); nothing otherwise. The quick reading of the short whole
// numbers most script texts hold, for callers whose general reader is slow. Inline, as
// every loop counter and comparison reads one.
inline std::optional<std::uint64_t> readShortWholeNumber(std::string_view digits,
                                                         std::size_t maximumDigits) {
    if (digits.empty() || digits.size() > std::min<std::size_t>(maximumDigits, 19)) return {};
    std::uint64_t value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return value;
}

// `text` as a whole number when it is an optional "-" and 1 to `maximumDigits` digits; the
// value readLenientNumber gives it unless wholeNumbersReadPlainly says otherwise.
inline std::optional<std::int64_t> readShortSignedWholeNumber(std::string_view text,
                                                              std::size_t maximumDigits) {
    const bool negative = text.starts_with('-');
    const std::optional<std::uint64_t> digits =
        readShortWholeNumber(text.substr(negative), maximumDigits);
    if (!digits) return std::nullopt;
    const auto value = static_cast<std::int64_t>(*digits);
    return negative ? -value : value;
}

// Whether whole numbers read as their digits say: a decimal symbol that is a digit or "-"
// makes readLenientNumber read them otherwise.
inline bool wholeNumbersReadPlainly() {
    const char symbol = decimalSymbol();
    return !(symbol >= '0' && symbol <= '9') && symbol != '-';
}

// `value` in fixed notation with exactly `decimals` decimals (0 to 18, clamped) and the
// current decimal symbol, halves rounded away from zero. The value is taken at 15
// significant digits first so that binary fractions do not leak: 2.675 gives "2.68".
std::string formatFixed(double value, int decimals);

} // namespace tomelet
