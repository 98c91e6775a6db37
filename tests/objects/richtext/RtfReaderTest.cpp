/*
 * Checks readRtf against small RTF strings, each read into a fresh QTextDocument by the helper
 * read and inspected through the RichTextDescription helpers such as visibleText and formatOf. A
 * parameterised suite compares only the visible text, covering escapes, breaks, code pages,
 * Unicode skipping and the parts a reader must ignore. The single tests then look at links,
 * bookmarks, fields, character and paragraph formats, tables and pictures. Two of them share the
 * converter string. The last test checks that text not starting with "{\rtf" is refused and leaves
 * the document empty.
 */
#include "tests/objects/richtext/RichTextDescription.h"

#include <QTextTable>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

using testing::formatOf;
using testing::visibleText;

// Makes sure the Qt application exists before a QTextDocument is built, then reads the RTF. A
// failed read is reported together with the source text, but the document is still returned, so
// the caller's own expectations run as well.
std::unique_ptr<QTextDocument> read(std::string_view rtf) {
    testing::qtApplication();
    auto document = std::make_unique<QTextDocument>();
    const RtfReadResult result = readRtf(rtf, *document);
    EXPECT_TRUE(result.success) << rtf;
    return document;
}

// One row of the text suite. name is used only for printing, and text is the UTF-16 visible text
// expected from rtf.
struct TextCase {
    const char* name;
    std::string_view rtf;
    const char16_t* text;
};

// googletest calls this to print a parameter, so failures and generated test names show the case's
// name instead of its bytes.
void PrintTo(const TextCase& text, std::ostream* out) {
    *out << text.name;
}

class RtfTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, ReadsTheTextAsRtfMeansIt) {
    EXPECT_EQ(visibleText(*read(GetParam().rtf)), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTextTest,
    ::testing::Values(
        TextCase{"escaped characters", R"({\rtf1 a\\b\{c\}})", u"a\\b{c}"},
        TextCase{"breaks", R"({\rtf1 one\par two\line three\tab four\page five})",
                 u"one\ntwo\u2028three\tfour\nfive"},
        TextCase{"named characters",
                 R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\_})",
                 u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u2011"},
        TextCase{"line ends are no text", "{\\rtf1 a\r\nb\nc}", u"abc"},
        TextCase{"control characters are no text",
                 "{\\rtf1 a\x01\x7f"
                 "b}",
                 u"a\u007Fb"},
        TextCase{"Windows-1252 by default", R"({\rtf1\ansi caf\'e9 \'80})", u"café €"},
        TextCase{"the document's code page", R"({\rtf1\ansi\ansicpg1251 \'c6\'f3\'ea})", u"Жук"},
        TextCase{"a font's character set over the document's",
                 R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f0\'e9\f1\'e9})",
                 u"éй"},
        TextCase{"a double-byte code page", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'a2})", u"あい"},
        TextCase{"an unknown code page reads as Windows-1252", R"({\rtf1\ansicpg99999 \'e9})",
                 u"é"},
        TextCase{"Unicode with its stand-in skipped", R"({\rtf1\u1046?\u1091\'3fk})", u"Жуk"},
        TextCase{"\\uc2 skips two", R"({\rtf1\uc2\u1046\'3f\'3fx})", u"Жx"},
        TextCase{"\\uc0 skips none", R"({\rtf1\uc0\u1046 x})", u"Жx"},
        TextCase{"negative Unicode numbers", R"({\rtf1\u-3913?})", u"\uF0B7"},
        TextCase{"skipping ends with the group", R"({\rtf1{\uc3\u1046 a}bc})", u"Жbc"},
        TextCase{"unknown ignorable destinations", R"({\rtf1 a{\*\mine secret {deeper}}b})", u"ab"},
        TextCase{"unknown control words", R"({\rtf1 a\foobar12 b\zz c})", u"abc"},
        TextCase{"document parts that are not its text",
                 R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\header H}{\annotation N}a})",
                 u"a"},
        TextCase{"text after the document", R"({\rtf1 a}b)", u"a"},
        TextCase{"a field's result", R"({\rtf1{\field{\*\fldinst PAGE}{\fldrslt 3}}})", u"3"},
        TextCase{"\\bin data inside a skipped group", "{\\rtf1{\\*\\blob\\bin3 }}}}ok}", u"ok"}));

// What the player's markup converter writes for "^Lgo on=GotoPage "Next|x"^l" and "^MIntro^m".
constexpr std::string_view ConverterOutput =
    "{\\rtf1\\ansi\\ansicpg1252\\deflang1033{\\colortbl\\red0\\green0\\blue0;"
    "\\red128\\green0\\blue0;}\\tx1440\\tx2880 "
    "\\ql\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs20 {\\*\\bkmkstart Intro}\\shad "
    "<B>{\\*\\bkmkend Intro}\\plain\\f0\\fs20 See \\uldb go on\\v GotoPage \"Next\\'b6x\""
    "\\plain\\f0\\fs20  now.\\par "
    "\\ql\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f0\\fs24 \\cf1 red\\cf0  black\\par }";

TEST(RtfReaderTest, ConverterLinksAreDoubleUnderlinedTextWithTheHiddenTargetAsLink) {
    const auto document = read(ConverterOutput);
    EXPECT_EQ(visibleText(*document), "See go on now.\nred black\n");
    const QTextCharFormat link = formatOf(*document, "go on");
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), u"GotoPage \"Next¶x\"");
    EXPECT_TRUE(link.boolProperty(RichTextProperty::DoubleUnderline));
    EXPECT_FALSE(formatOf(*document, " now.").isAnchor());
    EXPECT_EQ(formatOf(*document, "red").foreground().color(), QColor(128, 0, 0));
    EXPECT_EQ(formatOf(*document, " black").foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(formatOf(*document, "red").fontPointSize(), 12);
}

// The bookmark wraps only "\shad <B>", so that text leaves the visible text. It is kept as the
// HiddenText of one object character that carries the bookmark's name as its anchor.
TEST(RtfReaderTest, ConverterBookmarksHideTheirTextAndNameTheirPlace) {
    const auto document = read(ConverterOutput);
    const std::vector<QTextCharFormat> hidden = testing::hiddenObjects(*document);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].anchorNames(), QStringList{"Intro"});
    EXPECT_EQ(hidden[0].stringProperty(RichTextProperty::HiddenText), "<B>");
    // Before the text that follows it, so scrolling to it shows that text.
    EXPECT_EQ(document->begin().text().indexOf(QChar::ObjectReplacementCharacter), 0);
}

TEST(RtfReaderTest, HiddenTextOnlyFollowingDoubleUnderlinedTextIsATarget) {
    const auto document =
        read(R"({\rtf1 {\uldb one}{\v :first}{\uldb two}{\v :second} plain{\v note}{\uldb bare}})");
    EXPECT_EQ(visibleText(*document), "onetwo plainbare");
    EXPECT_EQ(formatOf(*document, "one").anchorHref(), ":first");
    EXPECT_EQ(formatOf(*document, "two").anchorHref(), ":second");
    // Double-underlined text without hidden text after it is no link.
    EXPECT_FALSE(formatOf(*document, "bare").isAnchor());
    const std::vector<QTextCharFormat> hidden = testing::hiddenObjects(*document);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].stringProperty(RichTextProperty::HiddenText), "note");
}

// HYPERLINK \l names a place in the document, which is read as a name prefixed with ':'. HYPERLINK
// with a URL keeps the URL. MERGEFIELD stores its quoted name on the result text without making it
// a link. Only each field's result is visible.
TEST(RtfReaderTest, FieldsBecomeLinksAndMergeFields) {
    const auto document =
        read(R"({\rtf1{\field{\*\fldinst {HYPERLINK \\l "Intro"}}{\fldrslt inside}} )"
             R"({\field{\*\fldinst HYPERLINK "http://x.org/a b" \\o "tip"}{\fldrslt web}} )"
             R"({\field{\*\fldinst MERGEFIELD "[SCORE]" \\* MERGEFORMAT}{\fldrslt 12}}})");
    EXPECT_EQ(visibleText(*document), "inside web 12");
    EXPECT_EQ(formatOf(*document, "inside").anchorHref(), ":Intro");
    EXPECT_EQ(formatOf(*document, "web").anchorHref(), "http://x.org/a b");
    EXPECT_EQ(formatOf(*document, "12").stringProperty(RichTextProperty::MergeField), "[SCORE]");
    EXPECT_FALSE(formatOf(*document, "12").isAnchor());
}

TEST(RtfReaderTest, FormattingLastsToTheEndOfItsGroupOrToPlain) {
    const auto document = read(
        R"({\rtf1{\colortbl;\red255\green0\blue0;}{\b\i\cf1\fs30 in}out\ul\super up\plain base})");
    EXPECT_EQ(formatOf(*document, "in").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(*document, "in").fontPointSize(), 15);
    EXPECT_EQ(formatOf(*document, "in").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(*document, "out"), QTextCharFormat());
    EXPECT_EQ(formatOf(*document, "up").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_TRUE(formatOf(*document, "up").fontUnderline());
    EXPECT_EQ(formatOf(*document, "base"), QTextCharFormat());
}

// With \slmult1, \sl counts in lines of 240, so 360 / 240 gives 150 percent. Without \slmult, a
// negative \sl is an exact height and a positive one a minimum, both in twips: 300 / 15 = 20
// pixels. \pard resets the spacing, so "none" is single.
TEST(RtfReaderTest, LineSpacingKeepsItsKind) {
    const auto document = read(
        R"({\rtf1\sl360\slmult1 half\par\pard\sl-300 exact\par\pard\sl300 least\par\pard none})");
    const auto spacing = [&document](const char* text) {
        const QTextBlockFormat format = testing::paragraphOf(*document, text);
        return std::pair{format.lineHeightType(), format.lineHeight()};
    };
    EXPECT_EQ(spacing("half"), std::pair(int(QTextBlockFormat::ProportionalHeight), 150.0));
    EXPECT_EQ(spacing("exact"), std::pair(int(QTextBlockFormat::FixedHeight), 20.0));
    EXPECT_EQ(spacing("least"), std::pair(int(QTextBlockFormat::MinimumHeight), 20.0));
    EXPECT_EQ(spacing("none").first, int(QTextBlockFormat::SingleHeight));
}

// In the second row, "d\par e" adds a block to the same cell, and the row's three \cell marks give
// the table a third column although only two \cellx were set. \cellx1500 is 1500 / 15 = 100
// pixels. The blocks are "before", six cells plus "e" as a seventh block, and "after", which the
// plain \pard takes out of the table.
TEST(RtfReaderTest, TableRowsGrowAndTheFirstPlainParagraphLeavesTheTable) {
    const auto document = read(R"({\rtf1 before\par\trowd\cellx1500\cellx3000)"
                               R"(\pard\intbl a\cell b\cell\row\trowd\cellx1500\cellx3000)"
                               R"(\pard\intbl c\cell d\par e\cell f\cell\row\pard after})");
    const QTextTable* table = QTextCursor(document->find("c")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->format().columnWidthConstraints().front(),
              QTextLength(QTextLength::FixedLength, 100));
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "d");
    EXPECT_EQ(table->cellAt(1, 1).lastCursorPosition().block().text(), "e");
    EXPECT_EQ(QTextCursor(document->find("after")).currentTable(), nullptr);
    EXPECT_EQ(QTextCursor(document->find("before")).currentTable(), nullptr);
    EXPECT_EQ(document->blockCount(), 1 + 7 + 1);
}

// The first picture is hex with \picwgoal300 and \pichgoal150, which gives 20 by 10 pixels at 15
// twips each. The second comes raw after \bin and keeps its own 3 by 2 size. \wbitmap0 yields no
// image. Each image character is counted, since one fragment can be longer than one.
TEST(RtfReaderTest, PicturesComeFromHexOrBinaryData) {
    const std::string png = testing::pngBytes(QSize(3, 2), Qt::blue);
    const std::string hex = QByteArray::fromStdString(png).toHex().toStdString();
    const std::string rtf = "{\\rtf1{\\pict\\pngblip\\picwgoal300\\pichgoal150 " + hex +
                            "}{\\pict\\pngblip\\bin" + std::to_string(png.size()) + " " + png +
                            "}{\\pict\\wbitmap0 00ff}}";
    const auto document = read(rtf);
    std::vector<QTextImageFormat> images;
    for (auto it = document->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            for (int count = 0; count < it.fragment().length(); ++count)
                images.push_back(it.fragment().charFormat().toImageFormat());
    ASSERT_EQ(images.size(), 2u) << "a device-dependent bitmap is no picture of its own";
    EXPECT_EQ(QSizeF(images[0].width(), images[0].height()), QSizeF(20, 10));
    EXPECT_EQ(QSizeF(images[1].width(), images[1].height()), QSizeF(3, 2));
    // Both pictures are stored as document resources under different names, and each decodes to
    // the same blue 3 by 2 PNG.
    for (const QTextImageFormat& image : images) {
        const QImage picture =
            document->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        EXPECT_EQ(picture.size(), QSize(3, 2));
        EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 255));
    }
    EXPECT_NE(images[0].name(), images[1].name());
}

// Each text is refused with the same message, including an upper-case "\RTF1" and RTF that does
// not begin the text. The earlier "old" content is cleared even then. isRtf, by contrast, accepts
// "{\rtf" after a UTF-8 byte order mark, a space and a line end.
TEST(RtfReaderTest, TextThatIsNotRtfIsRefusedAndLeavesTheDocumentEmpty) {
    testing::qtApplication();
    for (const std::string_view text : {"", "Hello", "{\\rt", "{\\RTF1 x}", "rtf1 {\\rtf1 x}"}) {
        QTextDocument document;
        document.setPlainText("old");
        const RtfReadResult result = readRtf(text, document);
        EXPECT_FALSE(result.success) << text;
        EXPECT_EQ(result.message, "The text is not RTF: it does not start with \"{\\rtf\".");
        EXPECT_TRUE(document.isEmpty()) << text;
    }
    EXPECT_TRUE(isRtf("\xEF\xBB\xBF \r\n{\\rtf1}"));
}

} // namespace
} // namespace tomelet
