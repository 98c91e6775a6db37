#include "services/programs/KeySequence.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any bytes are a publication's key text: reading them ends without a crash, a fault types
// nothing, and every stroke is a named key or a character a keyboard has.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view keys(reinterpret_cast<const char*>(data), size);
    const tomelet::KeySequence sequence = tomelet::parseKeySequence(keys);
    if (sequence.errorCode != 0 && !sequence.strokes.empty()) std::abort();
    for (const tomelet::KeyStroke& stroke : sequence.strokes)
        if (stroke.keyName.empty() && stroke.character < 0x20) std::abort();
    return 0;
}
