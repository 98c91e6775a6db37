// Fixtures written by programs independent of ours (pandoc, LibreOffice Writer; see
// fixtures/make-fixtures.sh): the reader must find in them what those programs put there.

#include "objects/text/richtext/RtfWriter.h"
#include "tests/objects/richtext/RichTextDescription.h"

#include <QTextTable>
#include <gtest/gtest.h>
#include <optional>

namespace tomelet {
namespace {

using testing::fixtureBytes;
using testing::formatOf;
using testing::paragraphOf;

// Fixture file names, read through fixtureBytes; each test that uses them reads the file afresh.
constexpr const char* Pandoc = "pandoc-article.rtf";
constexpr const char* LibreOffice = "libreoffice-article.rtf";

// The expected character format of the first run holding text; the defaults describe an
// unformatted run with no family.
struct RunCase {
    const char* fixture;
    const char* text;
    bool bold = false;
    bool italic = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    bool doubleUnderline = false;
    bool strikeOut = false;
    // Compared against the families joined with commas, so an empty string means the run names no
    // family at all.
    const char* family = "";
    // fontPointSize returns 0 when the run sets no size, which is how "no size" is matched
    // exactly.
    double points = 0; // 0: the document's default size
    // Compared with colourName: "none" for no brush, otherwise the lowercase #rrggbb that
    // QColor::name gives.
    const char* foreground = "none";
    const char* background = "none";
    QTextCharFormat::VerticalAlignment position = QTextCharFormat::AlignNormal;
};

// Lets gtest name a failing case by its fixture and text instead of dumping the struct's bytes.
void PrintTo(const RunCase& run, std::ostream* out) {
    *out << run.fixture << " \"" << run.text << '"';
}

// QTextDocument is a QObject and cannot be copied or moved, hence the heap. Read failures are
// EXPECTs, so a test still goes on checking whatever was read.
std::unique_ptr<QTextDocument> readFixture(const char* name) {
    testing::qtApplication();
    auto document = std::make_unique<QTextDocument>();
    const RtfReadResult result = readRtf(fixtureBytes(name), *document);
    EXPECT_TRUE(result.success) << name;
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    return document;
}

class FixtureRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(FixtureRunTest, CarriesTheCharacterFormatTheWriterGaveIt) {
    const RunCase& run = GetParam();
    const auto document = readFixture(run.fixture);
    // fragmentWith matches inside one run, so each case's text must not cross a change of format.
    const QTextFragment fragment = testing::fragmentWith(*document, QString::fromUtf8(run.text));
    ASSERT_TRUE(fragment.isValid()) << "no run holds the text";
    const QTextCharFormat format = fragment.charFormat();
    // Bold here means Bold or heavier, stricter than describe, which already counts DemiBold.
    EXPECT_EQ(format.fontWeight() >= QFont::Bold, run.bold);
    EXPECT_EQ(format.fontItalic(), run.italic);
    EXPECT_EQ(format.underlineStyle(), run.underline);
    EXPECT_EQ(format.boolProperty(RichTextProperty::DoubleUnderline), run.doubleUnderline);
    EXPECT_EQ(format.fontStrikeOut(), run.strikeOut);
    EXPECT_EQ(format.fontFamilies().toStringList().join(u','), QString::fromUtf8(run.family));
    EXPECT_EQ(format.fontPointSize(), run.points);
    EXPECT_EQ(testing::colourName(format.foreground()), run.foreground);
    EXPECT_EQ(testing::colourName(format.background()), run.background);
    EXPECT_EQ(format.verticalAlignment(), run.position);
}

// A short name that keeps the case tables below readable.
constexpr auto Single = QTextCharFormat::SingleUnderline;

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureRunTest,
    ::testing::Values(
        // pandoc names Helvetica as \deff0 and sets no size: the control's default shows.
        RunCase{.fixture = Pandoc,
                .text = "Article heading",
                .bold = true,
                .family = "Helvetica",
                .points = 18},
        RunCase{.fixture = Pandoc, .text = "Plain text with", .family = "Helvetica"},
        RunCase{.fixture = Pandoc, .text = "bold", .bold = true, .family = "Helvetica"},
        RunCase{.fixture = Pandoc, .text = "italic", .italic = true, .family = "Helvetica"},
        RunCase{.fixture = Pandoc, .text = "struck", .strikeOut = true, .family = "Helvetica"},
        RunCase{.fixture = Pandoc, .text = "code", .family = "Courier"},
        RunCase{.fixture = Pandoc,
                .text = "link to the player",
                .underline = Single,
                .family = "Helvetica"},
        RunCase{.fixture = Pandoc, .text = "café, naïve, €uro, Жук, 日本", .family = "Helvetica"},
        RunCase{
            .fixture = LibreOffice, .text = "Runs:", .family = "Liberation Serif", .points = 12},
        RunCase{.fixture = LibreOffice,
                .text = "bold",
                .bold = true,
                .family = "Liberation Serif",
                .points = 12},
        RunCase{.fixture = LibreOffice,
                .text = "italic",
                .italic = true,
                .family = "Liberation Serif",
                .points = 12},
        RunCase{.fixture = LibreOffice,
                .text = "underlined",
                .underline = Single,
                .family = "Liberation Serif",
                .points = 12},
        RunCase{.fixture = LibreOffice,
                .text = "double",
                .underline = Single,
                .doubleUnderline = true,
                .family = "Liberation Serif",
                .points = 12},
        RunCase{.fixture = LibreOffice,
                .text = "struck",
                .strikeOut = true,
                .family = "Liberation Serif",
                .points = 12},
        RunCase{.fixture = LibreOffice,
                .text = "red",
                .family = "Liberation Serif",
                .points = 12,
                .foreground = "#ff0000"},
        RunCase{
            .fixture = LibreOffice, .text = "large", .family = "Liberation Serif", .points = 18},
        RunCase{.fixture = LibreOffice, .text = "sans", .family = "Liberation Sans", .points = 12},
        RunCase{.fixture = LibreOffice, .text = "mono", .family = "Liberation Mono", .points = 12},
        RunCase{.fixture = LibreOffice,
                .text = "marked",
                .family = "Liberation Serif",
                .points = 12,
                .background = "#ffff00"},
        RunCase{.fixture = LibreOffice,
                .text = "the player",
                .underline = Single,
                .family = "Liberation Serif",
                .points = 12,
                .foreground = "#000080"},
        RunCase{.fixture = LibreOffice,
                .text = "Grüße – €5, Привет.",
                .family = "Liberation Serif",
                .points = 12}));

// Expected paragraph format. Sizes in RTF are twips, 1440 to the inch, so one pixel at 96 per inch
// is 15 twips: \sa180 gives 12 and \li720 gives 48.
struct ParagraphCase {
    const char* fixture;
    const char* text;
    Qt::Alignment alignment;
    // Pixels at 96 per inch.
    double left = 0;
    double right = 0;
    double firstLine = 0;
    double before = 0;
    double after = 0;
};

// Names a failing case by its fixture and paragraph text.
void PrintTo(const ParagraphCase& paragraph, std::ostream* out) {
    *out << paragraph.fixture << " \"" << paragraph.text << '"';
}

class FixtureParagraphTest : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(FixtureParagraphTest, CarriesTheParagraphFormatTheWriterGaveIt) {
    const ParagraphCase& paragraph = GetParam();
    const auto document = readFixture(paragraph.fixture);
    const QTextBlockFormat format = paragraphOf(*document, QString::fromUtf8(paragraph.text));
    // Masked as in describe, so vertical alignment flags cannot fail the check.
    EXPECT_EQ(format.alignment() & Qt::AlignHorizontal_Mask, paragraph.alignment);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, enough for 9.6 and 19.2, which come
    // from divisions.
    EXPECT_DOUBLE_EQ(format.leftMargin(), paragraph.left);
    EXPECT_DOUBLE_EQ(format.rightMargin(), paragraph.right);
    EXPECT_DOUBLE_EQ(format.textIndent(), paragraph.firstLine);
    EXPECT_DOUBLE_EQ(format.topMargin(), paragraph.before);
    EXPECT_DOUBLE_EQ(format.bottomMargin(), paragraph.after);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FixtureParagraphTest,
    ::testing::Values(
        // pandoc: \sa180 after every paragraph, \li720 for a quotation.
        ParagraphCase{
            .fixture = Pandoc, .text = "Plain text", .alignment = Qt::AlignLeft, .after = 12},
        ParagraphCase{.fixture = Pandoc,
                      .text = "A quoted paragraph",
                      .alignment = Qt::AlignLeft,
                      .left = 48,
                      .after = 12},
        ParagraphCase{LibreOffice, "Centred paragraph.", Qt::AlignHCenter},
        ParagraphCase{LibreOffice, "Right paragraph.", Qt::AlignRight},
        ParagraphCase{LibreOffice, "Justified paragraph.", Qt::AlignJustify},
        // 1 inch left, half an inch right, a quarter inch first line, 0.1 and 0.2 inch
        // around.
        ParagraphCase{LibreOffice, "Indented paragraph.", Qt::AlignLeft, 96, 48, 24, 9.6, 19.2}));

// 96 pixels is 1440 twips, one inch; 288 is three inches. The text check proves the tab characters
// themselves sit between the words.
TEST(FixtureTest, LibreOfficeTabStopsKeepPositionAndKind) {
    const auto document = readFixture(LibreOffice);
    const QList<QTextOption::Tab> tabs = paragraphOf(*document, "Tabs:").tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0], QTextOption::Tab(96, QTextOption::LeftTab));
    EXPECT_EQ(tabs[1], QTextOption::Tab(288, QTextOption::RightTab));
    EXPECT_TRUE(testing::visibleText(*document).contains("Tabs:\tone\ttwo"));
}

// The pairs hold const char* pointers, so fixture == Pandoc below compares pointers; it holds
// because fixture is copied from that same constant.
TEST(FixtureTest, HyperlinkFieldsBecomeLinksToTheirTarget) {
    for (const auto& [fixture, text] :
         {std::pair{Pandoc, "link to the player"}, std::pair{LibreOffice, "the player"}}) {
        const auto document = readFixture(fixture);
        const QTextCharFormat format = formatOf(*document, text);
        EXPECT_TRUE(format.isAnchor()) << fixture;
        EXPECT_EQ(format.anchorHref(), "https://example.org/player") << fixture;
        // The text around the link is no part of it.
        EXPECT_FALSE(formatOf(*document, fixture == Pandoc ? " inside" : " now.").isAnchor());
    }
}

// Exactly one hidden object is expected, named Chapter and with empty hidden text. Its replacement
// character sits at offset 0 of its paragraph, which visibleText removes, so the paragraph still
// reads as its own line.
TEST(FixtureTest, LibreOfficeBookmarkShowsItsTextAndNamesItsPlace) {
    const auto document = readFixture(LibreOffice);
    const std::vector<QTextCharFormat> hidden = testing::hiddenObjects(*document);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].anchorNames(), QStringList{"Chapter"});
    EXPECT_EQ(hidden[0].stringProperty(RichTextProperty::HiddenText), "");
    EXPECT_TRUE(testing::visibleText(*document).contains("\nMarked place.\n"));
    EXPECT_EQ(
        document->find("Marked place.").block().text().indexOf(QChar::ObjectReplacementCharacter),
        0);
}

// The fixtures differ only in row count, so the cells are indexed from the end: with 3 rows "Ann"
// is row 1, with 2 rows it is row 0.
TEST(FixtureTest, TablesKeepTheirCellsInRowsAndColumns) {
    for (const auto& [fixture, rows] : {std::pair{Pandoc, 3}, std::pair{LibreOffice, 2}}) {
        const auto document = readFixture(fixture);
        const QTextCursor cursor = document->find("Bob");
        const QTextTable* table = cursor.currentTable();
        ASSERT_NE(table, nullptr) << fixture;
        EXPECT_EQ(table->rows(), rows);
        EXPECT_EQ(table->columns(), 2);
        const auto cellText = [table](int row, int column) {
            // Each cell's text is read from the first block in that cell.
            return table->cellAt(row, column).firstCursorPosition().block().text();
        };
        EXPECT_EQ(cellText(rows - 2, 0), "Ann");
        EXPECT_EQ(cellText(rows - 2, 1), "12");
        EXPECT_EQ(cellText(rows - 1, 1), "7");
    }
}

TEST(FixtureTest, LibreOfficePictureShowsDecodedAtItsScaledSize) {
    const auto document = readFixture(LibreOffice);
    QTextImageFormat image;
    // If several runs are images, the loop keeps the last one.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                image = it.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(image.isValid());
    // \picwgoal60 at \picscalex1200: 720 twips, half an inch.
    EXPECT_DOUBLE_EQ(image.width(), 48);
    // 36 pixels is 540 twips, three quarters of the width, matching the picture's 4 by 3 pixels.
    EXPECT_DOUBLE_EQ(image.height(), 36);
    const QImage picture =
        document->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    // The decoded resource must be the picture's own pixels, checked by size and by one red pixel.
    ASSERT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_TRUE(testing::visibleText(*document).contains("Picture:  end."));
}

// describe covers paragraph, table and run formats, so equal strings mean writing and reading back
// lost none of them; the same check runs for each fixture in turn.
TEST(FixtureTest, OurWriterKeepsEverythingTheFixturesHold) {
    for (const char* fixture : {Pandoc, LibreOffice}) {
        const auto document = readFixture(fixture);
        const std::string written = writeRtf(*document);
        QTextDocument again;
        const RtfReadResult result = readRtf(written, again);
        EXPECT_TRUE(result.success && result.message.isEmpty()) << fixture;
        EXPECT_EQ(testing::describe(again), testing::describe(*document)) << fixture;
    }
}

} // namespace
} // namespace tomelet
