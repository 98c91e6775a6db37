#include "package/PublicationTextReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace tomelet;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

// Any bytes are a publication text: reading must end, in success or a clear failure, and what
// it read must hold at least one page.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool special : {false, true}) {
        MemoryInputStream stream(text);
        PublicationReadOptions options;
        options.testRun = special;
        options.trayPublication = special;
        const PublicationReadResult result = readPublicationText(stream, options);
        if (!result.success && result.errorMessage.empty()) __builtin_trap();
        check(!result.model.pages.empty());
    }
    return 0;
}
