// Damaged and hostile RTF: the reader reads what it can, and neither crashes nor spends
// time or memory out of proportion to the input.

#include "objects/text/richtext/RtfTokenizer.h"
#include "tests/objects/richtext/RichTextDescription.h"

#include <QTextTable>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// Makes sure the Qt application exists, then reads; arguments come in the opposite order to
// readRtf.
RtfReadResult readInto(QTextDocument& document, std::string_view rtf) {
    testing::qtApplication();
    return readRtf(rtf, document);
}

TEST(RtfHostileInputTest, EveryTruncationOfTheFixturesReadsWithoutFault) {
    for (const char* fixture : {"pandoc-article.rtf", "libreoffice-article.rtf"}) {
        const std::string bytes = testing::fixtureBytes(fixture);
        ASSERT_FALSE(bytes.empty());
        // Each prefix from empty to one byte short is read; success must equal isRtf on that
        // prefix, so prefixes too short to be RTF fail and the rest succeed.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const std::string_view prefix(bytes.data(), length);
            QTextDocument document;
            const RtfReadResult result = readInto(document, prefix);
            ASSERT_EQ(result.success, isRtf(prefix)) << fixture << " cut at " << length;
            // Every group is open until the last brace.
            const bool complete = length > bytes.rfind('}');
            if (result.success) {
                ASSERT_EQ(result.message.isEmpty(), complete) << length;
            }
        }
    }
}

// Notes, shapes and tables cut anywhere; every 13th length keeps the time in proportion.
TEST(RtfHostileInputTest, TruncatedWordProcessorFixturesReadWithoutFault) {
    for (const char* fixture :
         {"pandoc-notes.rtf", "libreoffice-word-processor.rtf", "abiword-word-processor.rtf"}) {
        const std::string bytes = testing::fixtureBytes(fixture);
        ASSERT_FALSE(bytes.empty());
        // Every 13th prefix length, starting from the empty one.
        for (std::size_t length = 0; length < bytes.size(); length += 13) {
            const std::string_view prefix(bytes.data(), length);
            QTextDocument document;
            const RtfReadResult result = readInto(document, prefix);
            ASSERT_EQ(result.success, isRtf(prefix)) << fixture << " cut at " << length;
            const bool complete = length > bytes.rfind('}');
            if (result.success) {
                ASSERT_EQ(result.message.isEmpty(), complete) << fixture << " cut at " << length;
            }
        }
    }
}

TEST(RtfHostileInputTest, CorruptedFixturesReadWithoutFault) {
    const std::string bytes = testing::fixtureBytes("libreoffice-article.rtf");
    // Five replacement bytes times three steps give 15 corrupted copies; each overwrites every
    // step-th byte from index 10 on and must still read successfully.
    for (const char replacement : {'{', '}', '\\', '\0', '\xff'}) {
        for (std::size_t step : {7u, 31u, 97u}) {
            std::string corrupted = bytes;
            for (std::size_t index = 10; index < corrupted.size(); index += step)
                corrupted[index] = replacement;
            QTextDocument document;
            EXPECT_TRUE(readInto(document, corrupted).success);
        }
    }
}

TEST(RtfHostileInputTest, DeepNestingIsBoundedAndStillRead) {
    // 200000 groups are opened; the unclosed copy must still show its text, and the closed copy
    // must end the bold exactly where the groups close, so " out" is not bold.
    constexpr std::size_t Depth = 200000;
    const std::string open = "{\\rtf1 " + std::string(Depth, '{') + "\\b deep";
    QTextDocument unclosed;
    EXPECT_TRUE(readInto(unclosed, open).success);
    EXPECT_EQ(testing::visibleText(unclosed), "deep");
    QTextDocument closed;
    const RtfReadResult result = readInto(closed, open + std::string(Depth, '}') + " out}");
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(testing::visibleText(closed), "deep out");
    EXPECT_EQ(testing::formatOf(closed, "deep").fontWeight(), QFont::Bold);
    EXPECT_NE(testing::formatOf(closed, " out").fontWeight(), QFont::Bold);
}

// Each oversized or negative number must end at a fixed limit rather than overflow: the test
// checks that size, left indent, first-line indent and line height all land on set bounds.
TEST(RtfHostileInputTest, HugeNumbersAreHeldToSaneValues) {
    QTextDocument document;
    const RtfReadResult result = readInto(
        document, "{\\rtf1\\ansicpg-99999999999999999999\\uc99999999999 "
                  "\\fs99999999999999999999\\li-99999999999\\fi2147483647\\sl-2147483648"
                  "\\cf2147483647\\f-2147483648\\picscalex99999 x\\u99999999999 y\\u-99999999999 z"
                  "\\trowd\\cellx99999999999\\intbl a\\cell\\row}");
    ASSERT_TRUE(result.success);
    const QTextCharFormat format = testing::formatOf(document, "x");
    EXPECT_EQ(format.fontPointSize(), 1638);
    const QTextBlockFormat paragraph = testing::paragraphOf(document, "x");
    EXPECT_EQ(paragraph.leftMargin(), -2112);
    EXPECT_EQ(paragraph.textIndent(), 2112);
    EXPECT_EQ(paragraph.lineHeight(), 2112);
}

TEST(RtfHostileInputTest, BinaryDataPastTheEndEndsTheDocument) {
    // Each input stops inside a token, a binary run or a skipped destination; reading must succeed
    // with a message and keep the "a" read before the cut.
    for (const std::string_view rtf :
         {"{\\rtf1 a{\\pict\\pngblip\\bin999999 \x89PNG", "{\\rtf1 a\\bin2147483647 ",
          "{\\rtf1 a{\\*\\x\\bin99 }", "{\\rtf1 a\\'4", "{\\rtf1 a\\",
          // A destination skipped to its group's end, which the input does not reach.
          "{\\rtf1 a\\header b", "{\\rtf1 a{\\footnote b{\\footnote c"}) {
        QTextDocument document;
        const RtfReadResult result = readInto(document, rtf);
        EXPECT_TRUE(result.success);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_TRUE(testing::visibleText(document).startsWith("a")) << rtf;
    }
}

TEST(RtfHostileInputTest, UnbalancedBracesEndAtTheOutermostGroup) {
    QTextDocument document;
    // The first closing brace of the outermost group ends the document; the braces and group after
    // it are ignored without a message.
    EXPECT_TRUE(readInto(document, "{\\rtf1 a}}}}{\\b b}").message.isEmpty());
    EXPECT_EQ(testing::visibleText(document), "a");
}

TEST(RtfHostileInputTest, TablesAreBoundedInColumnsAndRows) {
    // A first row of 100 cells, then 300 one-cell rows; the table is held to 64 columns and 4096 /
    // 64 = 64 rows, while every "r" still shows in the text.
    std::string rtf = "{\\rtf1\\trowd\\intbl ";
    for (int cell = 0; cell < 100; ++cell)
        rtf += "c\\cell ";
    rtf += "\\row ";
    for (int row = 0; row < 300; ++row)
        rtf += "\\intbl r\\cell\\row ";
    rtf += "}";
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf).success);
    const QTextTable* first = QTextCursor(document.find("c")).currentTable();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->columns(), 64);
    EXPECT_EQ(first->rows(), 4096 / 64);
    EXPECT_EQ(testing::visibleText(document).count(u'r'), 300);
}

TEST(RtfHostileInputTest, ManyNotesAndTablesOfChangingRowsAreAllRead) {
    std::string rtf = "{\\rtf1 ";
    // Rows alternate between two and one columns, and 500 tables are expected, so each change of
    // row shape starts a new table.
    for (int row = 0; row < 500; ++row)
        rtf += row % 2 == 0 ? "\\trowd\\cellx100\\clcbpat1\\cellx200\\intbl a\\cell b\\cell\\row "
                            : "\\trowd\\cellx300\\intbl c\\cell\\row ";
    rtf += "\\pard ";
    // Footnotes nested inside a footnote are dropped, so "deeper" never shows, while the 500th
    // note still appears numbered on its own line.
    for (int note = 0; note < 500; ++note)
        rtf += "x{\\super\\chftn}{\\footnote{\\footnote{\\footnote deeper}}\\chftn\\tab n}";
    rtf += "}";
    QTextDocument document;
    ASSERT_TRUE(readInto(document, rtf).message.isEmpty());
    int tables = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        tables += qobject_cast<QTextTable*>(frame) != nullptr;
    EXPECT_EQ(tables, 500);
    const QString text = testing::visibleText(document);
    EXPECT_TRUE(text.contains(u"\n500\tn")) << "the last note";
    EXPECT_FALSE(text.contains(u"deeper"));
}

TEST(RtfTokenizerTest, SplitsWordsSymbolsTextAndBinaryData) {
    // Traced: \b1 and \fs-24 are words with parameters; \'e9 is byte 233; \~ is a symbol; \{ is
    // text; CR LF vanish; \bin3 takes the three bytes "}{a" after its space; backslash-newline is
    // a symbol.
    RtfTokenizer tokenizer("{\\b1\\fs-24 x\\'e9\\~\\{\r\n\\bin3 }{a\\\nb}");
    std::string seen;
    for (RtfToken token = tokenizer.next(); token.kind != RtfTokenKind::End;
         token = tokenizer.next()) {
        switch (token.kind) {
        case RtfTokenKind::GroupStart:
            seen += "<";
            break;
        case RtfTokenKind::GroupEnd:
            seen += ">";
            break;
        case RtfTokenKind::ControlWord:
            seen += "w:" + std::string(token.text) + std::to_string(token.parameter) + " ";
            break;
        case RtfTokenKind::ControlSymbol:
            seen += "s:" + std::string(token.text) + " ";
            break;
        case RtfTokenKind::HexByte:
            seen += "h:" + std::to_string(token.byte) + " ";
            break;
        case RtfTokenKind::Binary:
            seen += "bin:" + std::string(token.text) + " ";
            break;
        default:
            seen += "t:" + std::string(token.text) + " ";
            break;
        }
    }
    EXPECT_EQ(seen, "<w:b1 w:fs-24 t:x h:233 s:~ t:{ bin:}{a s:\n t:b >");
    // The three binary bytes were all present, so the input was not truncated.
    EXPECT_FALSE(tokenizer.truncated());
}

} // namespace
} // namespace tomelet
