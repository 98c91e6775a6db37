#pragma once

#include <cstdint>
#include <string>

namespace tomelet {

// "1,234,567 bytes": what the progress window shows when the length is unknown.
std::string byteCountText(std::int64_t bytes);

} // namespace tomelet
