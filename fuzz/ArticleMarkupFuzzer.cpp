#include "engine/VariableStore.h"
#include "objects/text/LiveText.h"
#include "objects/text/MarkupToRtf.h"
#include "objects/text/richtext/RtfReader.h"
#include "tests/support/QtTestApplication.h"

#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The font library keeps caches the leak checker cannot see through; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Any marked-up article converts, both ways of wrapping, into RTF that the reader takes whole,
// and its variable references become fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tomelet::testing::qtApplication();
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    static tomelet::VariableStore variables;
    for (const bool wrap : {true, false}) {
        QTextDocument document;
        if (!tomelet::readRtf(tomelet::convertMarkupToRtf(markup, wrap), document).success)
            __builtin_trap();
        tomelet::showVariables(document, variables);
    }
    return 0;
}
