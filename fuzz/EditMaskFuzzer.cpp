#include "objects/inputs/EditMask.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes are an edit field's mask: reading must end without a crash, and a mask that reads
// names one position kind (literal or not) for every character it shows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<tomelet::EditMask> mask = tomelet::parseEditMask(text);
    if (mask && mask->literalPositions.size() > size) __builtin_trap();
    return 0;
}
