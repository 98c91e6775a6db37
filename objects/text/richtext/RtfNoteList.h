#pragma once

#include <QTextCursor>

class QTextDocument;

namespace tomelet {

// Footnotes and endnotes as a numbered list at the end of the document: below a rule after
// the text, each note's text in paragraphs of its own, in the order the notes come. The text
// of the document goes on being written above the list.
class RtfNoteList {
public:
    explicit RtfNoteList(QTextDocument& document) : document_(document) {}

    // The number an automatic reference mark ("\chftn") shows: in the text the coming note's,
    // inside a note its own.
    int markNumber(bool insideNote) const { return insideNote ? count_ : count_ + 1; }

    // Where the next note's text goes. `text`, the cursor writing the document's text, stays
    // where it is.
    QTextCursor beginNote(QTextCursor& text);
    // The note's text ended at `end`. With `addMark` (the text refers to the note by its
    // number, the note has no mark of its own) the note starts with its number.
    void endNote(const QTextCursor& end, bool addMark);

private:
    QTextDocument& document_;
    // After the last note, and where the note being written starts.
    QTextCursor end_;
    int noteStart_ = 0;
    int count_ = 0;
};

} // namespace tomelet
