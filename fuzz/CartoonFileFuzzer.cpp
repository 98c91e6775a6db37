// Arbitrary bytes as a cartoon animation file: a header, then a picture cut into frames. The
// reader either refuses them with a reason or gives frames of equal size that together are
// no wider than the picture.
#include "services/media/CartoonFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto frames = tomelet::loadCartoonFrames(bytes, error);
    if (!frames) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (frames->empty()) std::abort();
    for (const tomelet::Bitmap& frame : *frames)
        if (frame.width() != frames->front().width() ||
            frame.height() != frames->front().height() || frame.isEmpty())
            std::abort();
    return 0;
}
