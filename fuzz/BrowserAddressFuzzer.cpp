// Arbitrary bytes as what a web page hands the browser object: an address that may be a
// script link, and an element path of BrowserGetElement.
#include "objects/browser/BrowserElementScript.h"
#include "objects/browser/TTomeletWebBrowser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Escapes only shrink the text; a line break of two bytes replaces one pilcrow at most.
    check(tomelet::decodeScriptLink(bytes).size() <= 2 * bytes.size());
    tomelet::isWebAddress(bytes);
    const QString value = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    check(!tomelet::elementScript(bytes, &value, false).isEmpty());
    return 0;
}
