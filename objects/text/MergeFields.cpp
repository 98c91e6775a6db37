/*
 * Replaces the bracketed groups of a QTextDocument with text carrying a merge-field property, and
 * later rewrites those fields with fresh values. insertMergeFields scans each block's text for
 * balanced groups, keeps those that touch no hidden text or existing field, and replaces them from
 * last to first. fieldRanges rebuilds the fields from the fragments' formats, and both
 * hasMergeFieldFor and refreshMergeFields rely on it. Values come from the caller's valueOf, and
 * shownValue turns an empty value into EmptyFieldText so a field's range never becomes empty.
 */
#include "objects/text/MergeFields.h"

#include "objects/text/richtext/RichTextFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace tomelet {
namespace {

// Document positions of one field, end exclusive, with the name and format of its first fragment.
struct FieldRange {
    int start = 0;
    int end = 0;
    QString name;
    QTextCharFormat format;
};

std::vector<FieldRange> fieldRanges(const QTextDocument& document) {
    std::vector<FieldRange> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QTextCharFormat format = piece.charFormat();
            const QString name = format.stringProperty(RichTextProperty::MergeField);
            if (name.isEmpty()) continue;
            // Qt may split one field into several fragments, so adjacent fragments that
            // sameMergeField counts as one field are merged into a single range.
            if (!ranges.empty() && ranges.back().end == piece.position() &&
                sameMergeField(ranges.back().format, format))
                ranges.back().end = piece.position() + piece.length();
            else
                ranges.push_back(
                    {piece.position(), piece.position() + piece.length(), name, format});
        }
    return ranges;
}

bool refersTo(const QString& fieldName, const QString& bracketName) {
    // A case-insensitive substring match: "[score]" matches a field named "[HI[SCORE]]" but not
    // "[HISCORE]", and an empty name matches every field.
    return bracketName.isEmpty() || fieldName.contains(bracketName, Qt::CaseInsensitive);
}

QString shownValue(const QString& value) {
    return value.isEmpty() ? QString(EmptyFieldText) : value;
}

// The end of the balanced group that starts with the "[" at `start`, or -1.
int groupEnd(const QString& text, int start) {
    int depth = 0;
    for (int at = start; at < text.size(); ++at) {
        // Example: from 0 in "[A[B]]" the depth goes 1, 2, 1, 0 and 6 is returned, so the nested
        // group belongs to the outer one.
        if (text[at] == u'[') ++depth;
        if (text[at] == u']' && --depth == 0) return at + 1;
    }
    return -1;
}

// Groups in hidden text (link targets, bookmarks) or in a field already are not variables
// to show.
bool isPlainRun(const QTextBlock& block, int start, int end) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment piece = fragment.fragment();
        const int pieceStart = piece.position() - block.position();
        if (pieceStart >= end || pieceStart + piece.length() <= start) continue;
        const QTextCharFormat format = piece.charFormat();
        if (format.objectType() == HiddenTextObject ||
            format.hasProperty(RichTextProperty::MergeField))
            return false;
    }
    return true;
}

void replaceRange(QTextDocument& document, int start, int end, const QString& text,
                  const QTextCharFormat& format) {
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(text, format);
}

} // namespace

void insertMergeFields(QTextDocument& document,
                       const std::function<QString(const QString&)>& valueOf) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        std::vector<std::pair<int, int>> groups;
        for (int at = text.indexOf(u'['); at >= 0; at = text.indexOf(u'[', at)) {
            const int end = groupEnd(text, at);
            // An unclosed "[" ends the scan of this block, so later groups in the same block stay
            // plain text.
            if (end < 0) break;
            if (isPlainRun(block, at, end)) groups.emplace_back(at, end);
            at = end;
        }
        // From the last, so the earlier positions stay right.
        for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
            const auto [start, end] = *group;
            // The name keeps its brackets, in upper case, and it is the key handed to valueOf.
            const QString name = text.mid(start, end - start).toUpper();
            QTextCursor first(&document);
            first.setPosition(block.position() + start + 1);
            // The format at start + 1 is that of the "[" itself, so the field takes on its opening
            // bracket's look.
            QTextCharFormat format = first.charFormat();
            setMergeField(format, name);
            replaceRange(document, block.position() + start, block.position() + end,
                         shownValue(valueOf(name)), format);
        }
    }
}

bool hasMergeFieldFor(const QTextDocument& document, const QString& bracketName) {
    for (const FieldRange& range : fieldRanges(document))
        if (refersTo(range.name, bracketName)) return true;
    return false;
}

bool refreshMergeFields(QTextDocument& document,
                        const std::function<QString(const QString&)>& valueOf,
                        const QString& bracketName) {
    const int lengthBefore = document.characterCount();
    const std::vector<FieldRange> ranges = fieldRanges(document);
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        if (!refersTo(range->name, bracketName)) continue;
        QTextCursor cursor(&document);
        cursor.setPosition(range->start);
        cursor.setPosition(range->end, QTextCursor::KeepAnchor);
        const QString value = shownValue(valueOf(range->name));
        // Fields that already show their value are left alone, so nothing in the document changes
        // when no value has changed.
        if (cursor.selectedText() == value) continue;
        QTextCursor first(&document);
        // The field's first character carries the field property, so its format keeps the new text
        // in the same field.
        first.setPosition(range->start + 1);
        replaceRange(document, range->start, range->end, value, first.charFormat());
    }
    // Only character counts are compared, so a value that changes without changing length gives
    // false.
    return document.characterCount() != lengthBefore;
}

} // namespace tomelet
