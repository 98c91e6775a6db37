#pragma once

#include <cstdint>
#include <string_view>

namespace tomelet {

// The integer part of a prepared Number argument ("2.9" -> 2, "-2.9" -> -2), read with the
// current decimal symbol and spaces around it allowed; 0 for a text that does not read as a
// number. Values beyond the 32-bit integers are clamped to them.
std::int32_t integerArgument(std::string_view text);

} // namespace tomelet
