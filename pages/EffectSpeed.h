#pragma once

#include <string_view>

namespace tomelet {

// The speed of a built-in effect from its options text: the text as a whole number, 5 when it
// is not one, limited to 0 (fastest) .. 10 (slowest).
int effectSpeed(std::string_view options);

} // namespace tomelet
