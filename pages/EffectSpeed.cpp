#include "pages/EffectSpeed.h"

#include <algorithm>
#include <charconv>

namespace tomelet {

int effectSpeed(std::string_view options) {
    constexpr int DefaultSpeed = 5;
    if (!options.empty() && options.front() == '+') options.remove_prefix(1);
    long long value = 0;
    const auto [end, error] =
        std::from_chars(options.data(), options.data() + options.size(), value);
    if (options.empty() || error == std::errc::invalid_argument ||
        end != options.data() + options.size())
        return DefaultSpeed;
    // A number too long for any integer is still a number, and far beyond the range.
    if (error == std::errc::result_out_of_range) return options.front() == '-' ? 0 : 10;
    return int(std::clamp<long long>(value, 0, 10));
}

} // namespace tomelet
