#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tomelet {

// The integer part of a prepared argument read as a number ("3", " -2.75 ", "1e3"), with the
// current decimal symbol and blanks around it allowed, clamped to 32 bits; nothing when the
// text does not read as a number.
std::optional<std::int32_t> readIntegerArgument(std::string_view text);

// The same with 0 for a text that does not read, which is how commands count such an argument.
std::int32_t integerArgument(std::string_view text);

} // namespace tomelet
