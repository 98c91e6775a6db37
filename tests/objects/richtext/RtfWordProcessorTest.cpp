// What word processors write around their text: bookmarks, drawn shapes and text boxes, shaded
// table cells, rows of their own widths and notes.

#include "tests/objects/richtext/RichTextDescription.h"

#include <QTextTable>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

using testing::visibleText;

// Works like the reader tests' helper, but any message also fails the read, since these inputs are
// expected to read without warnings.
std::unique_ptr<QTextDocument> read(std::string_view rtf) {
    testing::qtApplication();
    auto document = std::make_unique<QTextDocument>();
    const RtfReadResult result = readRtf(rtf, *document);
    EXPECT_TRUE(result.success && result.message.isEmpty()) << rtf;
    return document;
}

// visible is the expected visible text. Each case expects exactly one hidden object, named a.
struct BookmarkCase {
    const char* name;
    std::string_view rtf;
    const char16_t* visible;
    const char* hidden; // the bookmark's hidden text
};

void PrintTo(const BookmarkCase& bookmark, std::ostream* out) {
    *out << bookmark.name;
}

class RtfBookmarkTest : public ::testing::TestWithParam<BookmarkCase> {};

// Index 2 is just after "1 ", where each case opens its bookmark.
TEST_P(RtfBookmarkTest, ShowsItsTextAndHidesOnlyTheConverterAnchor) {
    const auto document = read(GetParam().rtf);
    EXPECT_EQ(visibleText(*document), QString::fromUtf16(GetParam().visible));
    const std::vector<QTextCharFormat> hidden = testing::hiddenObjects(*document);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].anchorNames(), QStringList{"a"});
    EXPECT_EQ(hidden[0].stringProperty(RichTextProperty::HiddenText), GetParam().hidden);
    // The mark stands before the bookmark's text, so jumping to it shows that text.
    EXPECT_EQ(document->begin().text().indexOf(QChar::ObjectReplacementCharacter), 2);
}

// Only a bookmark whose whole content is "\shad <B>" loses that text. Unshadowed "<B>", other
// shadowed text and "<B>" after other text stay visible, and the object's hidden text is empty.
// Hidden {\v ...} text inside a bookmark becomes its hidden text instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfBookmarkTest,
    ::testing::Values(
        BookmarkCase{"a heading", R"({\rtf1 1 {\*\bkmkstart a}Heading {\b bold}{\*\bkmkend a}.})",
                     u"1 Heading bold.", ""},
        BookmarkCase{"over two paragraphs",
                     R"({\rtf1 1 {\*\bkmkstart a}one\par two{\*\bkmkend a}})", u"1 one\ntwo", ""},
        BookmarkCase{"the converter's anchor",
                     R"({\rtf1 1 {\*\bkmkstart a}\shad <B>{\*\bkmkend a}\plain x})", u"1 x", "<B>"},
        BookmarkCase{"its anchor text without shadow",
                     R"({\rtf1 1 {\*\bkmkstart a}<B>{\*\bkmkend a}})", u"1 <B>", ""},
        BookmarkCase{"other text in shadow",
                     R"({\rtf1 1 {\*\bkmkstart a}\shad Title{\*\bkmkend a}})", u"1 Title", ""},
        BookmarkCase{"the anchor text after other text",
                     R"({\rtf1 1 {\*\bkmkstart a}x\shad <B>{\*\bkmkend a}})", u"1 x<B>", ""},
        BookmarkCase{"hidden text inside",
                     R"({\rtf1 1 {\*\bkmkstart a}{\v secret}shown{\*\bkmkend a}})", u"1 shown",
                     "secret"}));

struct ShapeCase {
    const char* name;
    std::string_view rtf;
    const char16_t* visible;
};

void PrintTo(const ShapeCase& shape, std::ostream* out) {
    *out << shape.name;
}

class RtfShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Only the text a shape carries may appear, at the shape's place. Its properties must not.
TEST_P(RtfShapeTest, ShowsTheShapesTextWhereItIsAnchoredAndNothingElseOfIt) {
    EXPECT_EQ(visibleText(*read(GetParam().rtf)), QString::fromUtf16(GetParam().visible));
}

// Properties written without \* inside \shpgrp, \shpinst or an \abiframeprops group are still
// skipped. A text box that also has a \shprslt drawing shows its text once. A shape without text
// shows its \shprslt instead. Text boxes and gtextUNICODE values become paragraphs of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfShapeTest,
    ::testing::Values(
        ShapeCase{"a drawing group's properties without \\*",
                  R"({\rtf1 a{\shpgrp{\shpinst\shpleft0{\sp{\sn fFilled}{\sv 0}}{\sp{\sn fLine})"
                  R"({\sv 0}}{\shp{\shpinst{\sp{\sn shapeType}{\sv 1}}}}}}b})",
                  u"ab"},
        ShapeCase{"a shape's properties",
                  R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}}}b})", u"ab"},
        ShapeCase{"a text box, and its drawing for readers without shapes",
                  R"({\rtf1 a\par{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 202}}{\shptxt \pard Box )"
                  R"(text\par}}{\shprslt{\*\do\dobxcolumn\dptxbx{\dptxbxtext\pard Box text\par}}}})"
                  R"(b})",
                  u"a\nBox text\nb"},
        ShapeCase{"a shape without text: its drawing shows",
                  R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn shapeType}{\sv 1}}}{\shprslt result}}b})",
                  u"aresultb"},
        ShapeCase{"an old drawing's text box",
                  R"({\rtf1 a\par{\*\do\dobxcolumn\dobypara\dodhgt8192\dptxbx\dptxbxmar40)"
                  R"({\dptxbxtext\pard Old box\par}\dpx0\dpy0\dpxsize2000\dpysize500}b})",
                  u"a\nOld box\nb"},
        ShapeCase{"text in the shape's properties",
                  R"({\rtf1 a\par{\shp{\*\shpinst{\sp{\sn gtextUNICODE}{\sv Word art}})"
                  R"({\sp{\sn gtextFont}{\sv Arial}}}}b})",
                  u"a\nWord art\nb"},
        ShapeCase{"frame properties without \\* inside the shape",
                  R"({\rtf1 a{\shp{\*\shpinst\shpleft0{\abiframeprops frame-type:textbox; )"
                  R"(xpos:0in}{\shptxt\par\pard Frame\par}}}b})",
                  u"a\nFrame\nb"}));

// The box's text joins the cell's paragraph as "aBox". Its \par moves "b" into a new block of the
// same cell, so the table keeps one row.
TEST(RtfShapeTest, ShapeTextAnchoredInACellStaysInTheCell) {
    const auto document = read(R"({\rtf1\trowd\cellx1500\cellx3000\pard\intbl )"
                               R"(a{\shp{\*\shpinst{\shptxt\pard Box\par}}}b\cell c\cell\row})");
    const QTextTable* table = QTextCursor(document->find("Box")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 1);
    const QTextTableCell cell = table->cellAt(0, 0);
    EXPECT_EQ(cell.firstCursorPosition().block().text(), "aBox");
    EXPECT_EQ(cell.lastCursorPosition().block().text(), "b");
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "c");
}

// The \pib picture sits inside a property value. Only the \shprslt copy may become an image, and
// images are counted by fragment length.
TEST(RtfShapeTest, APictureInTheShapesPropertiesIsNotShownBesideItsDrawing) {
    const std::string hex =
        QByteArray::fromStdString(testing::pngBytes(QSize(2, 2), Qt::red)).toHex().toStdString();
    const auto document = read("{\\rtf1{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
                               hex + "}}}}{\\shprslt{\\pict\\pngblip " + hex + "}}}}");
    int images = 0;
    for (auto it = document->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) images += it.fragment().length();
    EXPECT_EQ(images, 1);
}

// words are the cell control words placed before the first \cellx, so they shade only the first
// cell. fill is the expected colour name, or "none".
struct ShadingCase {
    const char* name;
    const char* words;
    const char* fill;
};

void PrintTo(const ShadingCase& shading, std::ostream* out) {
    *out << shading.name;
}

class RtfCellShadingTest : public ::testing::TestWithParam<ShadingCase> {};

// The colour table has 0 for automatic, 1 for red and 2 for blue.
TEST_P(RtfCellShadingTest, FillsTheCellItDefines) {
    const std::string rtf = std::string(R"({\rtf1{\colortbl;\red255\green0\blue0;)"
                                        R"(\red0\green0\blue255;}\trowd)") +
                            GetParam().words +
                            R"(\cellx2000\cellx4000\pard\intbl x\cell y\cell\row})";
    const auto document = read(rtf);
    const QTextTable* table = QTextCursor(document->find("x")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(testing::colourName(table->cellAt(0, 0).format().background()), GetParam().fill);
    EXPECT_EQ(testing::colourName(table->cellAt(0, 1).format().background()), "none");
}

// \clshdng gives the pattern colour's share in hundredths of a percent. 2500 with no colours set
// gives 255 × 0.75 ≈ 191, so #bfbfbf. 5000 of blue over red gives 128 in both red and blue, so
// #800080. Index 0 and an index past the three entries give no fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfCellShadingTest,
    ::testing::Values(
        ShadingCase{"a background colour", R"(\clcbpat1)", "#ff0000"},
        ShadingCase{"the pattern's colour in full", R"(\clcfpat2\clshdng10000)", "#0000ff"},
        ShadingCase{"a percentage of grey", R"(\clshdng2500)", "#bfbfbf"},
        ShadingCase{"half the pattern over the background", R"(\clcbpat1\clcfpat2\clshdng5000)",
                    "#800080"},
        ShadingCase{"the background with no shading", R"(\clcbpat2\clshdng0)", "#0000ff"},
        ShadingCase{"the automatic colour", R"(\clcbpat0)", "none"},
        ShadingCase{"a colour past the table", R"(\clcbpat9)", "none"},
        ShadingCase{"none", "", "none"}));

// The second row's \cellx3000 spans the first row's first two boundaries, so that row becomes its
// own table with widths 200 and 100. The third row's definition starts another table, which the
// fourth row joins because it has no \trowd.
TEST(RtfTableTest, EachRowKeepsItsOwnCellBoundaries) {
    const auto document =
        read(R"({\rtf1 before\par)"
             R"(\trowd\cellx1500\cellx3000\cellx4500\pard\intbl 1\cell 2\cell 3\cell\row)"
             R"(\trowd\cellx3000\cellx4500\pard\intbl wide\cell narrow\cell\row)"
             R"(\trowd\cellx1500\cellx3000\cellx4500\pard\intbl 4\cell 5\cell 6\cell\row)"
             R"(\pard\intbl 7\cell 8\cell 9\cell\row\pard after})");
    const auto tableOf = [&document](const char* text) {
        return QTextCursor(document->find(text)).currentTable();
    };
    const auto widths = [](const QTextTable* table) {
        std::vector<double> pixels;
        for (const QTextLength& width : table->format().columnWidthConstraints())
            pixels.push_back(width.rawValue());
        return pixels;
    };
    QTextTable* const first = tableOf("1");
    QTextTable* const merged = tableOf("wide");
    QTextTable* const last = tableOf("4");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(merged, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(first, merged);
    EXPECT_NE(merged, last);
    EXPECT_EQ(widths(first), (std::vector<double>{100, 100, 100}));
    EXPECT_EQ(widths(merged), (std::vector<double>{200, 100}));
    EXPECT_EQ(last, tableOf("7")) << "a row without a definition keeps the last one";
    EXPECT_EQ(last->rows(), 2);
    // Between two tables Qt keeps an empty paragraph, which it lays out without height.
    EXPECT_EQ(visibleText(*document), "before\n1\n2\n3\n\nwide\nnarrow\n\n4\n5\n6\n7\n8\n9\nafter");
}

// Notes are taken out of their place and listed after a rule block, each numbered as its \chftn
// shows in the text. The blocks are 0 for the text, 1 for "After.", 2 for the rule, and 3 and 4
// for the notes.
TEST(RtfNoteTest, NotesFollowTheTextAsANumberedListEachWithItsMark) {
    const auto document = read(R"({\rtf1 One{\super\chftn}{\footnote\pard\plain{\super\chftn} )"
                               R"(First note.\par} two{\super\chftn}{\*\footnote\pard Second )"
                               R"({\i note}.}.\par After.})");
    EXPECT_EQ(visibleText(*document), "One1 two2.\nAfter.\n\n1 First note.\n2 Second note.");
    QTextBlock block = document->findBlockByNumber(2);
    EXPECT_TRUE(block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    // The second note had no mark of its own: it is given its number as the text shows it.
    block = block.next().next();
    EXPECT_EQ(block.begin().fragment().text(), "2");
    EXPECT_EQ(block.begin().fragment().charFormat().verticalAlignment(),
              QTextCharFormat::AlignSuperScript);
    // The note keeps its formatting.
    auto fragment = block.begin();
    // Walks the second note's fragments to the italic word from {\i note}.
    while (!fragment.atEnd() && fragment.fragment().text() != "note")
        ++fragment;
    ASSERT_FALSE(fragment.atEnd());
    EXPECT_TRUE(fragment.fragment().charFormat().fontItalic());
}

// The note nested inside another note is dropped. The cell's note is listed outside the table, and
// a note with no \chftn is listed without a number.
TEST(RtfNoteTest, NotesInTableCellsAndNotesWithoutMarksGoToTheList) {
    const auto document =
        read(R"({\rtf1 x\par\trowd\cellx2000\pard\intbl cell{\super\chftn}{\footnote\pard)"
             R"(\plain{\super\chftn} In a cell{\footnote nested}.}text\cell\row\pard after)"
             R"({\footnote Unmarked.}})");
    EXPECT_EQ(visibleText(*document), "x\ncell1text\nafter\n\n1 In a cell.\nUnmarked.");
    EXPECT_NE(QTextCursor(document->find("cell1text")).currentTable(), nullptr);
    EXPECT_EQ(QTextCursor(document->find("In a cell")).currentTable(), nullptr);
}

// Reads the example article from the source tree. The header cell must keep its fill and white
// text, the row with "Did not play" must lie in a two-column table, and the footnote must end the
// document.
TEST(RtfNoteTest, TheDemoArticleShowsItsShadedTableAndItsFootnote) {
    QFile file(QStringLiteral(TOMELET_SOURCE_DIR "/examples/demo/article.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto document = read(file.readAll().toStdString());
    const QTextTable* header = QTextCursor(document->find("Player")).currentTable();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(testing::colourName(header->cellAt(0, 0).format().background()), "#004080");
    EXPECT_EQ(testing::colourName(testing::formatOf(*document, "Player").foreground()), "#ffffff");
    const QTextTable* bob = QTextCursor(document->find("Did not play")).currentTable();
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->columns(), 2);
    EXPECT_EQ(document->lastBlock().text(), "1 Bob joined in the second week.");
}

} // namespace
} // namespace tomelet
