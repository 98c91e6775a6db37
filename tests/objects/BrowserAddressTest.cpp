#include "objects/browser/TTomeletWebBrowser.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(BrowserAddressTest, ScriptLinksDecodeTheirEscapesAndPilcrows) {
    const struct {
        std::string_view link;
        std::string script;
    } cases[] = {
        {"GotoPage%20%22Two%22", "GotoPage \"Two\""},
        {"SetVar%20%22[a]%22%20%221%22\xB6"
         "Beep",
         "SetVar \"[a]\" \"1\"\r\nBeep"},
        // What is not an escape stays as it is; a cut escape too.
        {"100%%zz%4", "100%%zz%4"},
        {"%4a%4A", "JJ"},
        {"%", "%"},
        // The engine's UTF-8 for a pilcrow is the publication's pilcrow, a line break.
        {"a%C2%B6b", "a\r\nb"},
        {"", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.link);
        EXPECT_EQ(decodeScriptLink(test.link), test.script);
    }
}

TEST(BrowserAddressTest, WebAddressesAreToldAsThePlayerAlwaysToldThem) {
    const struct {
        std::string_view address;
        bool web;
    } cases[] = {
        {"http://example.com", true},
        {"ftp://example.com", true},
        {"FILE://C:/help.htm", false},
        {"HTTP:\\example", true},
        {"HTTPS:/example", true},
        {"WWW.example.com", true},
        // The tests respect letter case.
        {"www.example.com", false},
        {"help.htm", false},
        {"pics/a.gif", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address);
        EXPECT_EQ(isWebAddress(test.address), test.web);
    }
}

} // namespace
} // namespace tomelet
