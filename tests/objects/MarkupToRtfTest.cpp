/*
 * Checks convertMarkupToRtf against the expected RTF for a range of caret markup codes. Each
 * result is the fixed Header, then the case's body, then a closing brace. prefix() builds the
 * paragraph settings written before each paragraph's text, from an alignment word and a font size
 * in half points. Each case's description becomes its test name, with any non-alphanumeric
 * character turned into an underscore.
 */
#include "objects/text/MarkupToRtf.h"

#include <gtest/gtest.h>
#include <string>

namespace tomelet {
namespace {

const std::string Header =
    "{\\rtf1\\ansi\\ansicpg1252\\deflang1033{\\colortbl\\red0\\green0\\blue0;\\red128\\green0"
    "\\blue0;\\red0\\green128\\blue0;\\red128\\green128\\blue0;\\red0\\green0\\blue128;\\red128"
    "\\green0\\blue128;\\red0\\green128\\blue128;\\red128\\green128\\blue128;\\red192\\green192"
    "\\blue192;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;\\red255"
    "\\green0\\blue255;\\red0\\green255\\blue255;\\red255\\green255\\blue0;\\red255\\green255"
    "\\blue255;}\\tx1440\\tx2880\\tx4320\\tx5760\\tx7200\\tx8640\\tx10080 ";

// RTF font sizes are in half points, so the default 20 is 10-point text; ^F12 becomes fs24 and ^F8
// becomes fs16.
std::string prefix(std::string alignment = "ql", int size = 20) {
    return "\\" + alignment + "\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs" +
           std::to_string(size) + " ";
}

struct MarkupCase {
    const char* description;
    const char* markup;
    bool wordWrap;
    std::string body;
};

class MarkupToRtfTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupToRtfTest, GivesTheRtfOfTheMarkup) {
    EXPECT_EQ(convertMarkupToRtf(GetParam().markup, GetParam().wordWrap),
              Header + GetParam().body + "}");
}

// With word wrap on, a line break becomes a space and only an empty line writes \par. With word
// wrap off, each line ends in \par. In both cases each line opens with a new prefix carrying the
// size and alignment then in force.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupToRtfTest,
    ::testing::Values(
        MarkupCase{"nothing", "", true, ""},
        MarkupCase{"bold lasts to the end of its line", "^BBold\r\nPlain\r\n", true,
                   prefix() + "\\b Bold " + prefix() + "Plain "},
        MarkupCase{"unwrapped lines end their paragraphs", "One\r\nTwo", false,
                   prefix() + "One\\par " + prefix() + "Two"},
        MarkupCase{"an empty line ends the paragraph", "A\r\n\r\nB\r\n", true,
                   prefix() + "A " + prefix() + "\\par\r\n" + prefix() + "B "},
        MarkupCase{"the size carries into the next paragraph", "^F12Big\r\n\r\nNext\r\n", true,
                   prefix() + "\\fs24Big " + prefix("ql", 24) + "\\par\r\n" + prefix("ql", 24) +
                       "Next "},
        MarkupCase{"size back to 10 points", "^F8a^fb", false, prefix() + "\\fs16a\\fs20b"},
        MarkupCase{"styles and colours", "^Ii^i^Uu^u^Xx^x^P9r^p", false,
                   prefix() + "\\i i\\i0 \\ul u\\ulnone \\strike x\\strike0 \\cf9 r\\cf0 "},
        MarkupCase{"tabs with and without numbers", "a^Tb^S12c^td", false,
                   prefix() + "a\\tab b\\tab c\\tab d"},
        MarkupCase{"escapes and literal carets", "\\{x}^^ ^1", false, prefix() + "\\\\\\{x\\}^ ^1"},
        MarkupCase{"centring reaches the following paragraphs", "^CTitle\r\nMore\r\n", false,
                   prefix() + "Title\\par " + prefix("qc") + "More\\par "},
        MarkupCase{"left again at once before any text", "^C^cText", false, prefix() + "Text"},
        MarkupCase{"left again after text waits for the paragraph's end",
                   "^GRight^c\r\nStill\r\n\r\nLeft", true,
                   prefix() + "Right " + prefix("qr") + "Still " + prefix("qr") + "\\par\r\n" +
                       prefix() + "Left "},
        MarkupCase{"a link with a script target; bars in quotes stay",
                   "^LGo=GotoPage \"A|B\"|Beep^l!", false,
                   prefix() + "\\uldb Go\\v GotoPage \"A|B\"\\'b6Beep" + "\\plain\\f0\\fs20 !"},
        MarkupCase{"a second link start inside a link is ignored", "^La^Lb=c^l", false,
                   prefix() + "\\uldb ab\\v c\\plain\\f0\\fs20 "},
        MarkupCase{"a bookmark", "^MTop^mText", false,
                   prefix() + "{\\*\\bkmkstart Top}\\shad <B>{\\*\\bkmkend Top}" +
                       "\\plain\\f0\\fs20 Text"},
        MarkupCase{"a brace in a bookmark's name cannot end its group", "^Ma}b^m", false,
                   prefix() + "{\\*\\bkmkstart a\\}b}\\shad <B>{\\*\\bkmkend a\\}b}" +
                       "\\plain\\f0\\fs20 "}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) {
        std::string name = info.param.description;
        for (char& character : name)
            if (!std::isalnum(static_cast<unsigned char>(character))) character = '_';
        return name;
    });

} // namespace
} // namespace tomelet
