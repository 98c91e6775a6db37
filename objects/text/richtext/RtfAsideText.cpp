#include "objects/text/richtext/RtfDocumentReader.h"

namespace tomelet::rtf {
namespace {

// The shape property whose value is text the shape shows.
constexpr QLatin1String ShapeTextProperty("gtextUNICODE");

} // namespace

void RtfDocumentReader::beginShape() {
    state().destination = Destination::Shape;
    if (shapeDepth_ != 0) return;
    shapeDepth_ = groups_.size();
    shapeTextShown_ = false;
}

// The text of a text box or shape shows where the shape is anchored.
void RtfDocumentReader::beginShapeText() {
    GroupState& group = state();
    group.anchoredInCell = group.anchoredInCell || group.paragraph.inTable;
    group.destination = Destination::Text;
    shapeTextShown_ = true;
}

// At the end of a shape property's value: text the shape shows is a paragraph of its own.
void RtfDocumentReader::showShapeProperty() {
    if (shapePropertyName_.trimmed() != ShapeTextProperty || shapePropertyValue_.isEmpty()) return;
    GroupState& group = state();
    group.anchoredInCell = group.anchoredInCell || group.paragraph.inTable;
    group.destination = Destination::Text;
    appendText(shapePropertyValue_);
    endParagraph();
    shapeTextShown_ = true;
}

void RtfDocumentReader::beginNote() {
    // Word processors write no note inside a note.
    if (noteDepth_ != 0) {
        skipGroup();
        return;
    }
    flushRun();
    closeLink();
    if (!pendingAnchors_.isEmpty()) insertHidden({}, {});
    noteDepth_ = groups_.size();
    textCursor_ = cursor_;
    textParagraphHasContent_ = paragraphHasContent_;
    cursor_ = notes_.beginNote(textCursor_);
    paragraphHasContent_ = false;
    noteNeedsMark_ = textMarked_;
    textMarked_ = false;
    GroupState& group = state();
    group.destination = Destination::Text;
    group.paragraph = RtfParagraphState{};
    group.anchoredInCell = false;
}

void RtfDocumentReader::endNote() {
    flushRun();
    closeLink();
    if (!pendingAnchors_.isEmpty()) insertHidden({}, {});
    noteTables_.leaveTable();
    notes_.endNote(cursor_, noteNeedsMark_);
    noteDepth_ = 0;
    cursor_ = textCursor_;
    textCursor_ = QTextCursor();
    paragraphHasContent_ = textParagraphHasContent_;
}

// "\chftn": the number of a note, in the text where it refers to the note and at the note's
// start.
void RtfDocumentReader::referenceMark() {
    const bool insideNote = noteDepth_ != 0;
    if (insideNote) {
        noteNeedsMark_ = false;
    } else {
        textMarked_ = true;
    }
    append(QString::number(notes_.markNumber(insideNote)));
}

} // namespace tomelet::rtf
