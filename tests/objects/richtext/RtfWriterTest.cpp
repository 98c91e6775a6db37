/*
 * Checks the RTF writer against its reader, readRtf. fillDocument builds one QTextDocument through
 * the Qt API alone, with alignment, margins, tabs, fonts, two kinds of link, hidden text, a
 * bookmark, a merge field, a table and an embedded image. The first test writes that document,
 * reads it back and compares testing::describe of both; the second searches the RTF text for fixed
 * fragments. Both tests use the same document, so a change to fillDocument changes what both must
 * match.
 */
#include "objects/text/richtext/RtfWriter.h"

#include "tests/objects/richtext/RichTextDescription.h"

#include <QTextCursor>
#include <QTextTable>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// A document with every kind of content the component holds, made through Qt alone.
void fillDocument(QTextDocument& document) {
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The expected paragraph fragment turns each unit into 15 twips: 24 becomes \li360, -12
    // becomes \fi-180, 6 becomes \sa90 and the tab at 48 becomes \tx720. The 150 percent line
    // height becomes \sl360\slmult1, which is 1.5 times the 240 of single spacing.
    centred.setLeftMargin(24);
    centred.setTextIndent(-12);
    centred.setBottomMargin(6);
    centred.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    centred.setTabPositions({QTextOption::Tab(48, QTextOption::RightTab)});
    cursor.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({"Liberation Sans"});
    bold.setFontPointSize(14);
    bold.setForeground(QColor(10, 20, 30));
    // The text mixes RTF's special characters, a letter that Windows-1252 has, Cyrillic letters it
    // lacks, a character beyond 16 bits and a tab, and each of these is escaped differently.
    cursor.insertText("Bold {brace} \\ café Жук 😀\tTab", bold);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref("GotoPage \"Next¶x\"");
    link.setProperty(RichTextProperty::DoubleUnderline, true);
    link.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    cursor.insertText("go", link);
    QTextCharFormat webLink;
    webLink.setAnchor(true);
    // A leading colon makes the writer emit a HYPERLINK \l field that points at the bookmark
    // Intro, instead of using the double-underline form.
    webLink.setAnchorHref(":Intro");
    webLink.setFontItalic(true);
    cursor.insertText(" web", webLink);
    QTextCharFormat hidden;
    hidden.setObjectType(HiddenTextObject);
    hidden.setProperty(RichTextProperty::HiddenText, QStringLiteral("secret"));
    // A single object replacement character holds the hidden text; the words themselves live in
    // the HiddenText property and come out as {\v secret}.
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), hidden);
    cursor.insertText(" after", {});

    QTextBlockFormat plain;
    plain.setAlignment(Qt::AlignRight);
    plain.setLineHeight(20, QTextBlockFormat::FixedHeight);
    cursor.insertBlock(plain);
    // Copying hidden keeps the object type, so the bookmark is also a hidden text object, and it
    // carries the anchor name besides.
    QTextCharFormat bookmark = hidden;
    bookmark.setAnchor(true);
    bookmark.setAnchorNames({"Intro"});
    bookmark.setProperty(RichTextProperty::HiddenText, QStringLiteral("<B>"));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), bookmark);
    QTextCharFormat field;
    field.setProperty(RichTextProperty::MergeField, QStringLiteral("[SCORE]"));
    field.setBackground(Qt::yellow);
    cursor.insertText("12", field);
    QTextCharFormat raised;
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    raised.setFontStrikeOut(true);
    raised.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    // U+2028, Qt's line separator inside a block, comes out as \line.
    cursor.insertText(QStringLiteral("up\u2028line"), raised);

    QTextTable* table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText("a");
    table->cellAt(1, 1).firstCursorPosition().insertText("d");
    // Moving to the next block places the cursor after the table, so the image paragraph follows
    // the table.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    document.addResource(
        QTextDocument::ImageResource, QUrl("picture"),
        QImage::fromData(QByteArray::fromStdString(testing::pngBytes(QSize(3, 2), Qt::green))));
    QTextImageFormat image;
    image.setName("picture");
    image.setWidth(30);
    image.setHeight(20);
    cursor.insertText("end ");
    cursor.insertImage(image);
}

TEST(RtfWriterTest, WhatItWritesReadsBackIntoTheSameDocument) {
    testing::qtApplication();
    QTextDocument document;
    fillDocument(document);
    const std::string rtf = writeRtf(document);
    QTextDocument again;
    const RtfReadResult result = readRtf(rtf, again);
    ASSERT_TRUE(result.success);
    EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    // describe compares the structure rather than the bytes; the failure message prints the RTF.
    EXPECT_EQ(testing::describe(again), testing::describe(document)) << rtf;
    // And a second time, so nothing grows or drifts.
    EXPECT_EQ(writeRtf(again), rtf);
}

TEST(RtfWriterTest, WritesLinksBookmarksAndTextAsPublicationsDo) {
    testing::qtApplication();
    QTextDocument document;
    fillDocument(document);
    const std::string rtf = writeRtf(document);
    for (const char* expected : {
             "{\\rtf1\\ansi\\ansicpg1252\\uc1",
             // The double-underlined text, then its target as hidden text.
             "{\\uldb go}{\\uldb\\v GotoPage \"Next\\'b6x\"}",
             "{\\field{\\*\\fldinst HYPERLINK \\\\l \"Intro\"}{\\fldrslt {\\i  web}}}",
             "{\\v secret}",
             "{\\*\\bkmkstart Intro}{\\v <B>}{\\*\\bkmkend Intro}",
             "{\\field{\\*\\fldinst MERGEFIELD \"[SCORE]\"}",
             // Windows-1252 where it has the character, else Unicode with a stand-in;
             // characters past 16 bits as their two halves.
             "Bold \\{brace\\} \\\\ caf\\'e9 \\u1046?\\u1091?\\u1082? \\u-10179?\\u-8704?\\tab Tab",
             "up\\line line",
             "\\pard\\qc\\li360\\fi-180\\sa90\\sl360\\slmult1\\tqr\\tx720 ",
             "\\trowd",
             "\\pngblip",
         })
        EXPECT_NE(rtf.find(expected), std::string::npos) << expected << "\nin\n" << rtf;
    // Every byte must be below 0x80, so all non-ASCII text has to reach the output as escapes.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(),
                            [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }));
}

} // namespace
} // namespace tomelet
