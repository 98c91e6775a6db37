/*
 * Shared helpers for the RTF tests: they load fixture files from the source tree and read a
 * QTextDocument back as plain strings. Lookups walk blocks, and the fragments inside them, in
 * document order and return the first match. When nothing matches they return a
 * default-constructed value, so callers check validity where it matters. The fullest helper,
 * describe, prints one line for each paragraph format and one for each run, so two documents
 * compare as two strings. describeRtf calls qtApplication before it builds its document.
 */
#pragma once

#include "BuildFolders.h"
#include "objects/text/richtext/RichTextFormat.h"
#include "objects/text/richtext/RtfReader.h"
#include "tests/support/QtTestApplication.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <map>
#include <string>

namespace tomelet::testing {

// Reads the fixture from the fixtures folder under the source directory fixed at build time. A
// file that cannot be opened gives an empty string, which the truncation tests reject with
// ASSERT_FALSE(bytes.empty()).
inline std::string fixtureBytes(const char* name) {
    QFile file(QStringLiteral(TOMELET_SOURCE_DIR "/tests/objects/richtext/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The document's text as a reader sees it: paragraphs on lines of their own, hidden text
// and other objects left out.
inline QString visibleText(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A newline goes only between blocks, so three blocks give two newlines and no newline
        // trails the text.
        if (block != document.begin()) text += u'\n';
        text += block.text();
    }
    // Each image, hidden-text object or bookmark occupies one object replacement character;
    // dropping them is why an image between two spaces reads as "Picture:  end." with both spaces
    // kept.
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

// The first visible fragment holding `text`.
inline QTextFragment fragmentWith(const QTextDocument& document, const QString& text) {
    // Matching is by substring inside a single fragment, so text that crosses a change of format
    // is never found, and an earlier, longer run containing the text wins over a later exact one.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment();
    // An invalid fragment, whose charFormat is empty, so formatOf then reports default properties
    // rather than failing.
    return {};
}

inline QTextCharFormat formatOf(const QTextDocument& document, const QString& text) {
    return fragmentWith(document, text).charFormat();
}

inline QTextBlockFormat paragraphOf(const QTextDocument& document, const QString& text) {
    // Unlike fragmentWith, this matches the whole block text, so the search text may span runs of
    // different formats.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.text().contains(text)) return block.blockFormat();
    return {};
}

// Every hidden-text object and bookmark, in document order, with its formats.
inline std::vector<QTextCharFormat> hiddenObjects(const QTextDocument& document) {
    std::vector<QTextCharFormat> objects;
    // Qt merges adjacent characters of equal format into one fragment, so each character of a
    // matching fragment is pushed separately; two identical bookmarks side by side still give two
    // entries.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().objectType() == HiddenTextObject)
                for (int count = 0; count < it.fragment().length(); ++count)
                    objects.push_back(it.fragment().charFormat());
    return objects;
}

inline QString colourName(const QBrush& brush) {
    // Reporting NoBrush as "none" keeps an unset colour apart from black, since a default brush's
    // colour is black and would print #000000.
    return brush.style() == Qt::NoBrush ? QStringLiteral("none") : brush.color().name();
}

// Everything the reader and the writer carry over, one line a paragraph, so two documents
// compare as texts: paragraph formats, table places, and each run's text and formats.
inline QString describe(const QTextDocument& document) {
    QString out;
    // Numbers tables by first appearance, so two documents with tables in the same order print the
    // same numbers whatever their pointers are.
    std::map<const QTextTable*, int> tables;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat paragraph = block.blockFormat();
        // Alignment is masked to its horizontal bits so vertical flags never change the line; rtl
        // prints as true or false.
        out += QStringLiteral("P align=%1 l=%2 r=%3 fi=%4 sb=%5 sa=%6 lh=%7:%8 rtl=%9")
                   .arg(int(paragraph.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(paragraph.leftMargin())
                   .arg(paragraph.rightMargin())
                   .arg(paragraph.textIndent())
                   .arg(paragraph.topMargin())
                   .arg(paragraph.bottomMargin())
                   .arg(paragraph.lineHeightType())
                   .arg(paragraph.lineHeight())
                   .arg(paragraph.layoutDirection() == Qt::RightToLeft);
        for (const QTextOption::Tab& tab : paragraph.tabPositions())
            out += QStringLiteral(" tab=%1:%2").arg(tab.position).arg(tab.type);
        // The cursor sits at the block's start; currentTable is null outside a table, so only
        // table paragraphs get this suffix.
        if (const auto* table = qobject_cast<QTextTable*>(QTextCursor(block).currentTable())) {
            const QTextTableCell cell = table->cellAt(block.position());
            // emplace leaves an existing entry alone and returns it, so a table seen before keeps
            // its number; a new one takes the current size, 0 for the first and 1 for the second.
            const int number = tables.emplace(table, int(tables.size())).first->second;
            out += QStringLiteral(" table=%1 cell=%2,%3 fill=%4")
                       .arg(number)
                       .arg(cell.row())
                       .arg(cell.column())
                       .arg(colourName(cell.format().background()));
        }
        out += u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QString text = it.fragment().text();
            // An image prints as its decoded pixel size and its shown size, so the comparison
            // checks the picture's content and not its resource name.
            if (format.isImageFormat()) {
                const QImage image =
                    document
                        .resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                        .value<QImage>();
                text = QStringLiteral("<image %1x%2 shown %3x%4>")
                           .arg(image.width())
                           .arg(image.height())
                           .arg(format.toImageFormat().width())
                           .arg(format.toImageFormat().height());
            }
            if (format.objectType() == HiddenTextObject)
                text = QStringLiteral("<hidden %1 anchors %2>")
                           .arg(format.stringProperty(RichTextProperty::HiddenText),
                                format.anchorNames().join(u','));
            out += QStringLiteral(
                       "  [%1] b=%2 i=%3 u=%4 du=%5 s=%6 f=%7 pt=%8 fg=%9 bg=%10 va=%11 href=%12 "
                       "field=%13\n")
                       .arg(text)
                       .arg(format.fontWeight() >= QFont::DemiBold)
                       .arg(format.fontItalic())
                       .arg(int(format.underlineStyle()))
                       .arg(format.boolProperty(RichTextProperty::DoubleUnderline))
                       .arg(format.fontStrikeOut())
                       .arg(format.fontFamilies().toStringList().join(u','))
                       .arg(format.fontPointSize())
                       .arg(colourName(format.foreground()))
                       .arg(colourName(format.background()))
                       .arg(int(format.verticalAlignment()))
                       .arg(format.isAnchor() ? format.anchorHref() : QString())
                       .arg(format.stringProperty(RichTextProperty::MergeField));
        }
    }
    return out;
}

// Reads the RTF into a fresh document and returns its description; read failures are not checked
// here.
inline QString describeRtf(std::string_view rtf) {
    qtApplication();
    QTextDocument document;
    readRtf(rtf, document);
    return describe(document);
}

} // namespace tomelet::testing
