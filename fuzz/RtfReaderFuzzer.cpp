#include "objects/text/richtext/RtfReader.h"
#include "objects/text/richtext/RtfWriter.h"
#include "tests/support/QtTestApplication.h"

#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The font library keeps caches the leak checker cannot see through; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Any bytes read as RTF without a fault; whatever was read, our writer writes and the reader
// reads again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tomelet::testing::qtApplication();
    QTextDocument document;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!tomelet::readRtf(bytes, document).success) return 0;
    QTextDocument again;
    tomelet::readRtf(tomelet::writeRtf(document), again);
    return 0;
}
