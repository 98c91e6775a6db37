#pragma once

#include "objects/text/richtext/RtfCellShading.h"
#include "objects/text/richtext/RtfCharacterState.h"
#include "objects/text/richtext/RtfCodePages.h"
#include "objects/text/richtext/RtfColourTable.h"
#include "objects/text/richtext/RtfFontTable.h"
#include "objects/text/richtext/RtfNoteList.h"
#include "objects/text/richtext/RtfParagraphState.h"
#include "objects/text/richtext/RtfPicture.h"
#include "objects/text/richtext/RtfReader.h"
#include "objects/text/richtext/RtfTableBuilder.h"
#include "objects/text/richtext/RtfTokenizer.h"

#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <optional>
#include <string_view>
#include <vector>

class QTextDocument;

// What readRtf does, shared by the files of the reader: RtfReader.cpp follows the groups and
// control words, RtfDocumentContent.cpp puts text, links, bookmarks, fields and pictures into
// the document, RtfAsideText.cpp the text of shapes and notes.
namespace tomelet::rtf {

enum class Destination {
    Text,
    FontTable,
    ColourTable,
    FieldInstruction,
    Picture,
    BookmarkStart,
    BookmarkEnd,
    // A drawn shape, outside its text: its properties and placement are no text.
    Shape,
    ShapePropertyName,
    ShapePropertyValue,
};

struct GroupState {
    RtfCharacterState character;
    RtfParagraphState paragraph;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    // The text of a shape anchored in a table cell stays in that cell.
    bool anchoredInCell = false;
};

struct OpenField {
    std::size_t depth = 0;
    QString instruction;
    int resultStart = -1;
};

class RtfDocumentReader {
public:
    RtfDocumentReader(std::string_view bytes, QTextDocument& document)
        : tokenizer_(bytes), document_(document), cursor_(&document), textTables_(cursor_),
          noteTables_(cursor_), notes_(document) {}

    RtfReadResult read();

private:
    // Past the outermost group (what is still pending when the document ends) the defaults.
    GroupState& state() { return groups_.empty() ? outside_ : groups_.back(); }

    void handle(const RtfToken& token);
    bool skipsForUnicode(const RtfToken& token);
    void beginGroup();
    void endGroup();
    void skipGroup();
    void controlWord(const RtfToken& token);
    bool destinationWord(const RtfToken& token);
    bool documentWord(const RtfToken& token);
    bool tableWord(const RtfToken& token);
    void controlSymbol(const RtfToken& token);
    void bytes(std::string_view bytes);
    void append(const QString& text);
    void appendText(const QString& text);

    void flushRun();
    void insertHidden(const QString& text, QTextCharFormat format);
    void closeLink();
    void prepareForContent();
    void endParagraph();
    void endCell();
    void startBookmark(const QString& name);
    void endBookmark(const QString& name);
    void beginShape();
    void beginShapeText();
    void showShapeProperty();
    void beginNote();
    void endNote();
    void referenceMark();
    RtfTableBuilder& tables() { return noteDepth_ != 0 ? noteTables_ : textTables_; }
    void finishField();
    void finishPicture();
    void finish();

    RtfTokenizer tokenizer_;
    QTextDocument& document_;
    QTextCursor cursor_;
    // Tables of the text and of the note being read; the cursor is in one of them or in none.
    RtfTableBuilder textTables_;
    RtfTableBuilder noteTables_;
    RtfCellShading cellShading_;
    std::vector<GroupState> groups_;
    GroupState outside_;
    std::size_t overflowDepth_ = 0;
    bool ended_ = false;

    RtfFontTable fonts_;
    RtfColourTable colours_;
    RtfTextDecoder decoder_;
    int documentCodePage_ = 1252;
    int defaultFont_ = -1;
    bool ignorable_ = false;
    int unicodeSkipRemaining_ = 0;

    // Text waits here until its formatting changes, so each run is inserted at once.
    QString runText_;
    RtfCharacterState runState_;
    bool runHidden_ = false;
    std::optional<RtfCharacterState> formatState_;
    QTextCharFormat format_;
    bool paragraphHasContent_ = false;

    // Double-underlined text just inserted, and the hidden text after it: its link target.
    int linkStart_ = -1;
    int linkEnd_ = -1;
    QString linkTarget_;

    QString destinationText_;
    QStringList openBookmarks_;
    QStringList pendingAnchors_;
    std::vector<OpenField> fields_;
    // The outermost shape being read (its group's depth), and whether its text was shown, so
    // that the drawing it gives for readers without shapes is not shown too.
    std::size_t shapeDepth_ = 0;
    bool shapeTextShown_ = false;
    QString shapePropertyName_;
    QString shapePropertyValue_;

    // The note being read (its group's depth) and where the text was when it began.
    RtfNoteList notes_;
    std::size_t noteDepth_ = 0;
    QTextCursor textCursor_;
    bool textParagraphHasContent_ = false;
    // The text refers to the coming note by its number; the note being read has not shown
    // its number yet.
    bool textMarked_ = false;
    bool noteNeedsMark_ = false;

    std::optional<RtfPicture> picture_;
    std::size_t pictureDepth_ = 0;
    qint64 picturePixels_ = 0;
    int pictureCount_ = 0;
};

} // namespace tomelet::rtf
