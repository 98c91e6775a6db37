#include "engine/IntegerArgument.h"

#include "engine/LenientNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tomelet {

std::int32_t integerArgument(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars reads "." whatever the process locale says.
    std::string number(text);
    const char symbol = decimalSymbol();
    std::replace(number.begin(), number.end(), symbol, '.');
    // Only decimal notation: from_chars would also take "inf" and "nan".
    if (number.empty() || number.front() == '-' || number.front() == '+' ||
        number.find_first_not_of("0123456789.Ee+-") != std::string::npos)
        return 0;
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (stop != end) return 0;
    if (error == std::errc::result_out_of_range) {
        // Too small reads as 0; too large is clamped below.
        value = number.find_first_of("123456789") != std::string::npos &&
                        number.find("E-") == std::string::npos &&
                        number.find("e-") == std::string::npos
                    ? std::numeric_limits<double>::infinity()
                    : 0;
    } else if (error != std::errc()) {
        return 0;
    }
    if (negative) value = -value;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, low, high)));
}

} // namespace tomelet
