/*
 * Writes the reader's content into the QTextDocument through one cursor. Text waits in a run until
 * its character state or hidden flag changes, then goes in with one cached format, and each hidden
 * run becomes one object character. Double-underlined text directly followed by hidden text
 * becomes a link to that hidden text. Bookmark names wait in pendingAnchors_ until the next hidden
 * object carries them. Fields and pictures are applied once their content has been read.
 */
#include "objects/text/richtext/RichTextFormat.h"
#include "objects/text/richtext/RtfDocumentReader.h"
#include "objects/text/richtext/RtfFieldInstruction.h"

#include <QTextDocument>
#include <QUrl>

namespace tomelet::rtf {
namespace {

constexpr qsizetype MaximumOpenBookmarks = 256;
// Decoded pictures of one document together: four of the largest picture the decoders make.
constexpr qint64 DocumentPicturePixels = qint64(1) << 27;

// The text the player's markup converter writes, in shadow, as the only text of each bookmark
// it makes: the anchor stays hidden.
constexpr QStringView ConverterAnchor = u"<B>";

} // namespace

void RtfDocumentReader::appendText(const QString& text) {
    const RtfCharacterState& character = state().character;
    const bool hidden = character.hidden;
    // Bold "abc" followed by plain "d" flushes "abc" first, so every run has a single state.
    if (!runText_.isEmpty() && (hidden != runHidden_ || !(character == runState_))) flushRun();
    if (runText_.isEmpty()) {
        runState_ = character;
        runHidden_ = hidden;
    }
    runText_ += text;
}

void RtfDocumentReader::flushRun() {
    if (runText_.isEmpty()) return;
    // characterFormat runs only when the run's state differs from the last one formatted.
    if (!formatState_ || !(*formatState_ == runState_)) {
        format_ = characterFormat(runState_, fonts_, colours_);
        formatState_ = runState_;
    }
    const bool doubleUnderlined = runState_.underline == RtfUnderline::Double;
    if (runHidden_) {
        // Hidden text right at the end of a link that has no target yet, with no bookmark pending,
        // becomes that target. Double-underlined "Next" followed by hidden "page2" gives a link to
        // "page2" over "Next".
        const bool linkTarget =
            linkStart_ >= 0 && linkEnd_ == cursor_.position() && pendingAnchors_.isEmpty();
        if (linkTarget) {
            linkTarget_ += runText_;
        } else {
            closeLink();
            insertHidden(runText_, format_);
        }
    } else {
        // A bookmark marks the place before its text.
        if (!pendingAnchors_.isEmpty()) insertHidden({}, {});
        prepareForContent();
        // A double-underlined run directly after the link's end extends it while no target has
        // come. Anything else closes the link.
        const bool continuesLink = doubleUnderlined && linkStart_ >= 0 && linkTarget_.isEmpty() &&
                                   linkEnd_ == cursor_.position();
        if (!continuesLink) closeLink();
        const int start = cursor_.position();
        cursor_.insertText(runText_, format_);
        if (doubleUnderlined) {
            if (linkStart_ < 0) linkStart_ = start;
            linkEnd_ = cursor_.position();
        }
    }
    runText_.clear();
}

void RtfDocumentReader::insertHidden(const QString& text, QTextCharFormat format) {
    prepareForContent();
    format.setObjectType(HiddenTextObject);
    format.setProperty(RichTextProperty::HiddenText, text);
    if (!pendingAnchors_.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorNames(pendingAnchors_);
        pendingAnchors_.clear();
    }
    cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void RtfDocumentReader::closeLink() {
    // Double-underlined text that never got hidden text after it stays plain double-underlined.
    // The merge adds the anchor without touching the runs' formats.
    if (linkStart_ >= 0 && !linkTarget_.isEmpty()) {
        QTextCursor link(&document_);
        link.setPosition(linkStart_);
        link.setPosition(linkEnd_, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(linkTarget_);
        link.mergeCharFormat(format);
    }
    linkStart_ = linkEnd_ = -1;
    linkTarget_.clear();
}

// Content goes into a table cell for paragraphs marked "\intbl", after the table for others;
// the paragraph's format is set when its first content comes.
void RtfDocumentReader::prepareForContent() {
    if (state().paragraph.inTable || state().anchoredInCell) {
        tables().enterCell();
    } else {
        tables().leaveTable();
    }
    // Set on first content. endParagraph sets it again, so properties given later in the paragraph
    // still apply.
    if (!paragraphHasContent_) {
        cursor_.setBlockFormat(blockFormat(state().paragraph));
        paragraphHasContent_ = true;
    }
}

void RtfDocumentReader::endParagraph() {
    flushRun();
    closeLink();
    // This also puts an empty paragraph into the right table cell, or out of the table.
    prepareForContent();
    cursor_.setBlockFormat(blockFormat(state().paragraph));
    cursor_.insertBlock();
    paragraphHasContent_ = false;
}

void RtfDocumentReader::endCell() {
    flushRun();
    closeLink();
    tables().enterCell();
    cursor_.setBlockFormat(blockFormat(state().paragraph));
    tables().endCell();
    paragraphHasContent_ = false;
}

void RtfDocumentReader::startBookmark(const QString& name) {
    flushRun();
    closeLink();
    // Empty names, names already open and starts beyond 256 open bookmarks are ignored.
    if (name.isEmpty() || openBookmarks_.contains(name) ||
        openBookmarks_.size() >= MaximumOpenBookmarks)
        return;
    openBookmarks_.append(name);
    pendingAnchors_.append(name);
}

void RtfDocumentReader::endBookmark(const QString& name) {
    if (!openBookmarks_.contains(name)) return;
    // The converter's "<B>" in shadow, alone in a bookmark that has nothing inserted yet, is made
    // hidden. flushRun then puts it into the bookmark's object instead of showing it.
    if (pendingAnchors_.contains(name) && !runHidden_ && runState_.shadow &&
        runText_ == ConverterAnchor)
        runHidden_ = true;
    flushRun();
    // A bookmark without text still marks its place.
    if (pendingAnchors_.contains(name)) insertHidden({}, {});
    openBookmarks_.removeOne(name);
}

void RtfDocumentReader::finishField() {
    flushRun();
    closeLink();
    // fields_ must not be empty here.
    const OpenField field = fields_.back();
    fields_.pop_back();
    const int end = cursor_.position();
    // A field with no result, or an empty one, leaves nothing to format.
    if (field.resultStart < 0 || end <= field.resultStart) return;
    const RtfFieldInstruction instruction = parseFieldInstruction(field.instruction);
    QTextCharFormat format;
    if (instruction.kind == RtfFieldInstruction::Kind::Hyperlink &&
        !instruction.argument.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(instruction.argument);
    } else if (instruction.kind == RtfFieldInstruction::Kind::MergeField) {
        setMergeField(format, instruction.argument);
    } else {
        return;
    }
    QTextCursor result(&document_);
    result.setPosition(field.resultStart);
    result.setPosition(end, QTextCursor::KeepAnchor);
    result.mergeCharFormat(format);
}

void RtfDocumentReader::finishPicture() {
    const RtfPicture picture = std::move(*picture_);
    picture_.reset();
    // Decoding gets only what remains of 2^27 pixels for the whole document: after a 4000×3000
    // picture, 134,217,728 − 12,000,000 = 122,217,728 are left. A null image inserts nothing and
    // uses none of the budget.
    const QImage image = picture.decode(DocumentPicturePixels - picturePixels_);
    if (image.isNull()) return;
    picturePixels_ += qint64(image.width()) * image.height();
    flushRun();
    closeLink();
    if (!pendingAnchors_.isEmpty()) insertHidden({}, {});
    prepareForContent();
    QString name;
    // The first unused number is taken, so a resource already in the document is never replaced.
    do {
        name = QStringLiteral("rtf-picture:%1").arg(++pictureCount_);
    } while (!document_.resource(QTextDocument::ImageResource, QUrl(name)).isNull());
    document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    const QSizeF size = picture.displaySize(image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    cursor_.insertImage(format);
}

void RtfDocumentReader::finish() {
    // An unclosed note ends first: it flushes into the note and puts the cursor back in the text
    // before the final flush.
    if (noteDepth_ != 0) endNote();
    flushRun();
    closeLink();
    if (!pendingAnchors_.isEmpty()) insertHidden({}, {});
}

} // namespace tomelet::rtf
