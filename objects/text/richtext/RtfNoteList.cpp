#include "objects/text/richtext/RtfNoteList.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace tomelet {

QTextCursor RtfNoteList::beginNote(QTextCursor& text) {
    if (count_ == 0) {
        const int textPosition = text.position();
        end_ = QTextCursor(&document_);
        end_.movePosition(QTextCursor::End);
        QTextBlockFormat rule;
        rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                         QTextLength(QTextLength::PercentageLength, 30));
        end_.insertBlock(rule, QTextCharFormat());
        // Text written at the end moved along with the insertion; it belongs above the rule.
        if (text.position() != textPosition) text.setPosition(textPosition);
    }
    ++count_;
    end_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    noteStart_ = end_.position();
    return end_;
}

void RtfNoteList::endNote(const QTextCursor& end, bool addMark) {
    end_ = end;
    // The paragraph end that closes the note's text leaves an empty paragraph after it.
    const QTextBlock block = end_.block();
    if (block.length() == 1 && block.position() > noteStart_ &&
        QTextCursor(block.previous()).currentFrame() == end_.currentFrame())
        end_.deletePreviousChar();
    if (!addMark) return;
    QTextCursor mark(&document_);
    mark.setPosition(noteStart_);
    QTextCharFormat format;
    format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    mark.insertText(QString::number(count_), format);
    mark.insertText(QStringLiteral(" "), QTextCharFormat());
}

} // namespace tomelet
