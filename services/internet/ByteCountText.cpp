#include "services/internet/ByteCountText.h"

namespace tomelet {

// Puts commas every three digits from the right: 1234567 has a leading group of 1 and gives
// "1,234,567 bytes", and 123 gives "123 bytes".
std::string byteCountText(std::int64_t bytes) {
    const std::string digits = std::to_string(bytes);
    std::string grouped;
    const std::size_t firstGroup = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index >= firstGroup && (index - firstGroup) % 3 == 0) grouped += ',';
        grouped += digits[index];
    }
    return grouped + " bytes";
}

} // namespace tomelet
