// Fixtures written by word processors (fixtures/make-word-processor-fixtures.sh): LibreOffice
// Writer and AbiWord from one document with a bookmarked heading, notes, a shaded table whose
// rows have their own cell boundaries, a text frame and a shape; pandoc from a text with notes.
// Beside each is the plain text LibreOffice makes of it.

#include "objects/text/richtext/RtfWriter.h"
#include "tests/objects/richtext/RichTextDescription.h"

#include <QTextTable>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

using testing::visibleText;

// Base names of the fixtures, to which readFixture and plainTextLines add ".rtf" and ".txt". The
// pandoc fixture is left out of the table suite.
constexpr const char* LibreOffice = "libreoffice-word-processor";
constexpr const char* AbiWord = "abiword-word-processor";
constexpr const char* Pandoc = "pandoc-notes";

// Unlike a plain read, a fixture must also give an empty message, so any warning the reader
// reports fails the test.
std::unique_ptr<QTextDocument> readFixture(const char* name) {
    testing::qtApplication();
    auto document = std::make_unique<QTextDocument>();
    const RtfReadResult result =
        readRtf(testing::fixtureBytes((name + std::string(".rtf")).c_str()), *document);
    EXPECT_TRUE(result.success) << name;
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    return document;
}

// The lines of LibreOffice's plain text of the fixture, without empty ones.
QStringList plainTextLines(const char* name) {
    QString text =
        QString::fromStdString(testing::fixtureBytes((name + std::string(".txt")).c_str()));
    // Removes U+FEFF, a byte order mark, so it cannot stick to the first line and spoil its match.
    text.remove(QChar(0xFEFF));
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
    return lines;
}

class WordProcessorFixtureTest : public ::testing::TestWithParam<const char*> {};

// Each line must appear in the visible text after the end of the previous match, so both content
// and order are checked. A failed match leaves from where it was, so later lines are still tried.
TEST_P(WordProcessorFixtureTest, ShowsEveryLineLibreOfficeReadsInItsOrder) {
    const QStringList lines = plainTextLines(GetParam());
    ASSERT_GE(lines.size(), 3);
    const QString visible = visibleText(*readFixture(GetParam()));
    qsizetype from = 0;
    for (QString line : lines) {
        // LibreOffice shows the frame properties AbiWord writes without "\*" as text.
        line = line.left(line.indexOf(u"bot-style:"));
        const qsizetype at = visible.indexOf(line, from);
        EXPECT_GE(at, 0) << line.toStdString() << " in\n" << visible.toStdString();
        if (at >= 0) from = at + line.size();
    }
    // The reader itself must show none of these property names.
    for (const char* property : {"bot-style", "frame-type", "shapeType", "fillColor", "wzName"})
        EXPECT_FALSE(visible.contains(QLatin1String(property))) << property;
}

// The last two blocks are expected to be the two notes. The block before them carries the trailing
// rule that starts the note list, and the body text must lie above that rule.
TEST_P(WordProcessorFixtureTest, ListsTheNotesAfterTheTextEachBeginningWithItsNumber) {
    const auto document = readFixture(GetParam());
    QTextBlock note = document->lastBlock();
    const QTextBlock second = note;
    const QTextBlock first = second.previous();
    const QTextBlock rule = first.previous();
    EXPECT_TRUE(rule.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    EXPECT_TRUE(first.text().startsWith(u'1')) << first.text().toStdString();
    EXPECT_TRUE(first.text().contains(u"First footnote text.")) << first.text().toStdString();
    EXPECT_TRUE(second.text().startsWith(u'2')) << second.text().toStdString();
    EXPECT_TRUE(second.text().contains(u"Second footnote")) << second.text().toStdString();
    // The text goes on above the notes.
    EXPECT_LT(document->find(GetParam() == Pandoc ? "Final paragraph." : "The end.").position(),
              rule.position());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WordProcessorFixtureTest,
                         ::testing::Values(LibreOffice, AbiWord, Pandoc));

class WordProcessorTableTest : public ::testing::TestWithParam<const char*> {};

// The header row and the row with a merged cell define different \cellx boundaries, so they land
// in separate tables. The merged table's first column is as wide as the header's first two
// together. colourName gives "none" for a cell without a background.
TEST_P(WordProcessorTableTest, CellsKeepTheirShadingAndRowsTheirBoundaries) {
    const auto document = readFixture(GetParam());
    const auto tableOf = [&document](const char* text) {
        return QTextCursor(document->find(text)).currentTable();
    };
    const auto fillOf = [&](const char* text) {
        const QTextTable* table = tableOf(text);
        if (table == nullptr) return std::string("no table");
        return testing::colourName(
                   table->cellAt(document->find(text).position()).format().background())
            .toStdString();
    };
    EXPECT_EQ(fillOf("Header one"), "#203864");
    EXPECT_EQ(fillOf("Header three"), "#203864");
    EXPECT_EQ(testing::colourName(testing::formatOf(*document, "Header one").foreground()),
              "#ffffff");
    EXPECT_EQ(fillOf("Wide cell"), "#ffd966");
    EXPECT_EQ(fillOf("Narrow cell"), "none");
    EXPECT_EQ(fillOf("Ann"), "none");
    EXPECT_EQ(fillOf("Gold"), "#ffd966");

    const QTextTable* header = tableOf("Header one");
    const QTextTable* merged = tableOf("Wide cell");
    ASSERT_NE(header, nullptr);
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(header->columns(), 3);
    ASSERT_EQ(merged->columns(), 2);
    const QList<QTextLength> headerWidths = header->format().columnWidthConstraints();
    const QList<QTextLength> mergedWidths = merged->format().columnWidthConstraints();
    EXPECT_DOUBLE_EQ(mergedWidths[0].rawValue(),
                     headerWidths[0].rawValue() + headerWidths[1].rawValue());
    EXPECT_DOUBLE_EQ(mergedWidths[1].rawValue(), headerWidths[2].rawValue());
    EXPECT_EQ(tableOf("Gold")->columns(), 3);
}

// The one hidden object is the bookmark. Its object character must stand before the heading's text
// in the same block.
TEST_P(WordProcessorTableTest, BookmarkedHeadingShowsAfterItsMark) {
    const auto document = readFixture(GetParam());
    const QTextBlock heading = document->find("Bookmarked heading").block();
    ASSERT_TRUE(heading.isValid());
    const std::vector<QTextCharFormat> hidden = testing::hiddenObjects(*document);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].anchorNames(), QStringList{"Intro"});
    const qsizetype mark = heading.text().indexOf(QChar::ObjectReplacementCharacter);
    EXPECT_GE(mark, 0);
    EXPECT_LT(mark, heading.text().indexOf(u"Bookmarked heading"));
}

// Frame and shape text must be visible wherever each word processor stores it.
TEST_P(WordProcessorTableTest, TextOfFramesAndShapesShows) {
    const QString visible = visibleText(*readFixture(GetParam()));
    EXPECT_TRUE(visible.contains(u"Text in a frame.")) << visible.toStdString();
    EXPECT_TRUE(visible.contains(u"Text in a shape.")) << visible.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WordProcessorTableTest, ::testing::Values(LibreOffice, AbiWord));

// Writing each fixture with writeRtf and reading it back must produce no message and the same
// description as the first read.
TEST(WordProcessorFixtureTest, OurWriterKeepsWhatTheWordProcessorsWrote) {
    for (const char* fixture : {LibreOffice, AbiWord, Pandoc}) {
        const auto document = readFixture(fixture);
        QTextDocument again;
        const RtfReadResult result = readRtf(writeRtf(*document), again);
        EXPECT_TRUE(result.success && result.message.isEmpty()) << fixture;
        EXPECT_EQ(testing::describe(again), testing::describe(*document)) << fixture;
    }
}

} // namespace
} // namespace tomelet
