/*
 * Reads RTF bytes into a QTextDocument in one pass. Tokens from the tokenizer go through handle,
 * which keeps a stack of GroupState. Each "{" copies the top entry and each "}" drops it, so
 * formatting and the current destination end with their group. Text collects in a run until its
 * character state changes and is then inserted with one format. Double-underlined runs followed by
 * hidden text become links. Bookmarks, fields and pictures are finished when their group closes.
 * RtfTableBuilder shares the cursor and moves it into and out of table cells. Reading stops when
 * the outermost group closes.
 */
#include "objects/richtext/RtfReader.h"

#include "objects/richtext/RichTextFormat.h"
#include "objects/richtext/RtfCharacterState.h"
#include "objects/richtext/RtfCodePages.h"
#include "objects/richtext/RtfColourTable.h"
#include "objects/richtext/RtfFieldInstruction.h"
#include "objects/richtext/RtfFontTable.h"
#include "objects/richtext/RtfParagraphState.h"
#include "objects/richtext/RtfPicture.h"
#include "objects/richtext/RtfTableBuilder.h"
#include "objects/richtext/RtfTokenizer.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace tomelet {
namespace {

// Real documents nest a few dozen groups; deeper groups share the state of the last one kept.
constexpr std::size_t MaximumGroupDepth = 1000;
constexpr int MaximumUnicodeSkip = 16;
// While this many bookmarks are open, further "\bkmkstart" names are ignored.
constexpr qsizetype MaximumOpenBookmarks = 256;
// Decoded pictures of one document together: four of the largest picture the decoders make.
constexpr qint64 DocumentPicturePixels = qint64(1) << 27;

// Where the text and control words of the current group go; GroupState carries it, so it ends with
// the group.
enum class Destination {
    Text,
    FontTable,
    ColourTable,
    FieldInstruction,
    Picture,
    BookmarkStart,
    BookmarkEnd,
};

struct GroupState {
    RtfCharacterState character;
    RtfParagraphState paragraph;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

// depth is the group depth of the "\field" word, so the field ends when that group closes.
// resultStart stays -1 until "\fldrslt" records the cursor position where the shown result begins.
struct OpenField {
    std::size_t depth = 0;
    QString instruction;
    int resultStart = -1;
};

// Destinations whose content is not text of the document: headers, footers, notes, tables
// of the document's own, alternatives to a picture we read.
constexpr std::array<std::string_view, 25> SkippedDestinations = {
    "stylesheet", "info",       "filetbl",      "revtbl",     "listtable", "listoverridetable",
    "header",     "headerl",    "headerr",      "headerf",    "footer",    "footerl",
    "footerr",    "footerf",    "footnote",     "annotation", "xe",        "tc",
    "txe",        "nonshppict", "nonesttables", "template",   "private",   "pgdsctbl",
    "objdata",
};

struct SpecialCharacter {
    std::string_view word;
    char16_t character;
};

// Control words that stand for one character. They reach append in text, field-instruction and
// bookmark destinations; font-table, colour-table and picture groups return before this lookup.
constexpr std::array<SpecialCharacter, 16> SpecialCharacters = {{
    {"tab", u'\t'},
    {"line", QChar::LineSeparator},
    {"emdash", u'\u2014'},
    {"endash", u'\u2013'},
    {"bullet", u'\u2022'},
    {"lquote", u'\u2018'},
    {"rquote", u'\u2019'},
    {"ldblquote", u'\u201C'},
    {"rdblquote", u'\u201D'},
    {"emspace", u'\u2003'},
    {"enspace", u'\u2002'},
    {"qmspace", u'\u2005'},
    {"zwj", u'\u200D'},
    {"zwnj", u'\u200C'},
    {"ltrmark", u'\u200E'},
    {"rtlmark", u'\u200F'},
}};

bool isSkippedDestination(std::string_view word) {
    return std::find(SkippedDestinations.begin(), SkippedDestinations.end(), word) !=
           SkippedDestinations.end();
}

std::optional<char16_t> specialCharacter(std::string_view word) {
    for (const SpecialCharacter& special : SpecialCharacters)
        if (special.word == word) return special.character;
    return std::nullopt;
}

// Holds the parsing state for one document; tables_ moves the same cursor_ that inserts the text.
class Reader {
public:
    Reader(std::string_view bytes, QTextDocument& document)
        : tokenizer_(bytes), document_(document), cursor_(&document), tables_(cursor_) {}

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
    void finishField();
    void finishPicture();
    void finish();

    RtfTokenizer tokenizer_;
    QTextDocument& document_;
    QTextCursor cursor_;
    RtfTableBuilder tables_;
    std::vector<GroupState> groups_;
    GroupState outside_;
    // Groups opened past MaximumGroupDepth are only counted here, so their "}" tokens use up the
    // count before any real group is popped.
    std::size_t overflowDepth_ = 0;
    // Set when the outermost group closes; the read loop stops on it.
    bool ended_ = false;

    RtfFontTable fonts_;
    RtfColourTable colours_;
    RtfTextDecoder decoder_;
    // Used when the current font gives no code page; "\ansicpg" and the character-set words
    // replace it.
    int documentCodePage_ = 1252;
    // From "\deffN"; -1 until given.
    int defaultFont_ = -1;
    // Set by "\*" for the next token only. An unknown destination word after it makes handle skip
    // the whole group.
    bool ignorable_ = false;
    int unicodeSkipRemaining_ = 0;

    // Text waits here until its formatting changes, so each run is inserted at once.
    QString runText_;
    RtfCharacterState runState_;
    bool runHidden_ = false;
    // The state format_ was built from, so characterFormat runs again only when a run's state
    // differs.
    std::optional<RtfCharacterState> formatState_;
    QTextCharFormat format_;
    // False until the current paragraph gets content, so its block format is set at its first
    // content and again at its end.
    bool paragraphHasContent_ = false;

    // Double-underlined text just inserted, and the hidden text after it: its link target.
    int linkStart_ = -1;
    int linkEnd_ = -1;
    QString linkTarget_;

    // Text of the field instruction or bookmark name being read; it is used and cleared when its
    // group closes.
    QString destinationText_;
    // openBookmarks_ lists bookmarks still open; pendingAnchors_ holds those whose anchor has not
    // yet been placed on a hidden object.
    QStringList openBookmarks_;
    QStringList pendingAnchors_;
    std::vector<OpenField> fields_;
    // Engaged from "\pict" until its group, at depth pictureDepth_, closes.
    std::optional<RtfPicture> picture_;
    std::size_t pictureDepth_ = 0;
    // Pixels of the pictures already decoded, kept within DocumentPicturePixels; pictureCount_
    // numbers the image resources.
    qint64 picturePixels_ = 0;
    int pictureCount_ = 0;
};

// Undo is off while reading, so the import records no undo steps, and one edit block holds all
// insertions; both settings are restored afterwards. RTF that is cut short still counts as read,
// with a message.
RtfReadResult Reader::read() {
    const bool undo = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
    while (!ended_) {
        const RtfToken token = tokenizer_.next();
        if (token.kind == RtfTokenKind::End) break;
        handle(token);
    }
    // Complete only if the outermost group closed and the tokenizer did not report the input as
    // cut off.
    const bool complete = ended_ && !tokenizer_.truncated();
    // Flushes the pending run and places leftover anchors before the edit block closes.
    finish();
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undo);
    if (!complete)
        return {true, QStringLiteral("The RTF ends before its groups close; the text before "
                                     "the end was read.")};
    return {true, {}};
}

void Reader::handle(const RtfToken& token) {
    if (token.kind == RtfTokenKind::GroupStart) {
        beginGroup();
        return;
    }
    if (token.kind == RtfTokenKind::GroupEnd) {
        endGroup();
        return;
    }
    // Whatever stands outside the outermost group is not part of the document.
    if (groups_.empty() || skipsForUnicode(token)) return;
    // "\*" applies only to the token right after it, so the flag is read and cleared here. For
    // example, "{\*\bkmkstart x}" opens a bookmark, while "{\*\foo ...}" is skipped to the end of
    // its group.
    const bool afterStar = ignorable_;
    ignorable_ = false;
    switch (token.kind) {
    case RtfTokenKind::ControlWord:
        if (!afterStar) {
            controlWord(token);
        } else if (!destinationWord(token)) {
            skipGroup();
        }
        break;
    case RtfTokenKind::ControlSymbol:
        controlSymbol(token);
        break;
    case RtfTokenKind::Text:
        // Inside a picture, plain text is its hex data; elsewhere it is bytes in the current code
        // page.
        if (state().destination == Destination::Picture) {
            if (picture_) picture_->addHexDigits(token.text);
        } else {
            bytes(token.text);
        }
        break;
    case RtfTokenKind::HexByte:
        if (state().destination != Destination::Picture)
            bytes(std::string_view(reinterpret_cast<const char*>(&token.byte), 1));
        break;
    case RtfTokenKind::Binary:
        if (state().destination == Destination::Picture && picture_)
            picture_->addBinary(token.text);
        break;
    default:
        break;
    }
}

// After "\uN" the next N characters (\ucN) are the stand-in for readers without Unicode.
bool Reader::skipsForUnicode(const RtfToken& token) {
    // Text tokens count one per byte. With two left to skip, text "?xyz" loses "?x", and "yz" is
    // handled again as a token of its own. Any other token, such as a control word or a "\'hh"
    // byte, counts as one.
    if (unicodeSkipRemaining_ <= 0) return false;
    if (token.kind == RtfTokenKind::Text) {
        const int skipped = int(std::min<std::size_t>(token.text.size(), unicodeSkipRemaining_));
        unicodeSkipRemaining_ -= skipped;
        if (std::size_t(skipped) == token.text.size()) return true;
        RtfToken rest = token;
        rest.text.remove_prefix(std::size_t(skipped));
        handle(rest);
        return true;
    }
    --unicodeSkipRemaining_;
    return true;
}

void Reader::beginGroup() {
    // A group boundary ends the Unicode fallback and any pending "\*".
    unicodeSkipRemaining_ = 0;
    ignorable_ = false;
    if (ended_) return;
    if (groups_.size() >= MaximumGroupDepth) {
        ++overflowDepth_;
        return;
    }
    // The new group starts as a copy of its parent, so "{\b bold}" stops being bold at its "}".
    groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
}

void Reader::endGroup() {
    unicodeSkipRemaining_ = 0;
    ignorable_ = false;
    // This "}" closes a group that was only counted.
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (groups_.empty()) return;
    const std::size_t depth = groups_.size();
    // The picture and field are finished first, while groups_.size() still equals the depth they
    // recorded.
    if (picture_ && pictureDepth_ == depth) finishPicture();
    if (!fields_.empty() && fields_.back().depth == depth) finishField();
    if (state().destination == Destination::BookmarkStart)
        startBookmark(destinationText_.trimmed());
    if (state().destination == Destination::BookmarkEnd) endBookmark(destinationText_.trimmed());
    // Instruction text collects across nested groups: each group in the "\fldinst" destination
    // adds its own text at its "}".
    if (state().destination == Destination::FieldInstruction && !fields_.empty())
        fields_.back().instruction += destinationText_;
    // Cleared for every non-text group, so the next bookmark name or instruction starts empty.
    if (state().destination != Destination::Text) destinationText_.clear();
    // The text of the group takes the paragraph it was written in.
    flushRun();
    groups_.pop_back();
    // Closing the outermost group ends reading.
    if (groups_.empty()) ended_ = true;
}

void Reader::skipGroup() {
    // tokenizer_.skipGroup passes over the rest of the group, and endGroup then pops its state as
    // its "}" would.
    tokenizer_.skipGroup();
    endGroup();
}

void Reader::controlWord(const RtfToken& token) {
    GroupState& group = state();
    if (token.is("u")) {
        // A signed 16-bit number in the format; writers that know better give it unsigned.
        const int code = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
        append(QString(QChar(char16_t(std::clamp(code, 0, 0xFFFF)))));
        unicodeSkipRemaining_ = group.unicodeSkip;
        return;
    }
    if (token.is("uc")) {
        // Capped at MaximumUnicodeSkip; a negative value gives 0.
        group.unicodeSkip = std::clamp(token.parameter, 0, MaximumUnicodeSkip);
        return;
    }
    // Font-table, colour-table and picture groups take only their own words, and everything else
    // there is ignored.
    switch (group.destination) {
    case Destination::FontTable:
        if (token.is("f")) fonts_.beginFont(token.parameter);
        if (token.is("fcharset")) fonts_.setCharset(token.parameter);
        if (token.is("cpg")) fonts_.setCodePage(token.parameter);
        return;
    case Destination::ColourTable:
        if (token.is("red")) colours_.setRed(token.parameter);
        if (token.is("green")) colours_.setGreen(token.parameter);
        if (token.is("blue")) colours_.setBlue(token.parameter);
        return;
    case Destination::Picture:
        if (picture_) picture_->applyWord(token);
        return;
    default:
        break;
    }
    // Destination words also work without "\*", and document words work in any group.
    if (destinationWord(token) || documentWord(token)) return;
    if (const std::optional<char16_t> special = specialCharacter(token.text)) {
        append(QString(QChar(*special)));
    } else if (group.destination != Destination::Text) {
        return;
    } else if (token.is("par") || token.is("sect") || token.is("page") || token.is("column") ||
               token.is("nestrow")) {
        endParagraph();
    } else if (token.is("cell")) {
        endCell();
    } else if (token.is("nestcell")) {
        append(QStringLiteral("\t"));
    } else if (token.is("row")) {
        // The last cell's run and link are closed before the row ends, and the next content sets a
        // new paragraph format.
        flushRun();
        closeLink();
        tables_.endRow();
        paragraphHasContent_ = false;
    } else if (token.is("trowd")) {
        tables_.beginRowDefinition();
    } else if (token.is("cellx")) {
        tables_.addCellEdge(token.parameter);
    } else if (!applyCharacterWord(token, group.character, defaultFont_)) {
        applyParagraphWord(token, group.paragraph);
    }
}

// Words that open a destination of their own; true when `token` was one.
bool Reader::destinationWord(const RtfToken& token) {
    GroupState& group = state();
    const std::string_view word = token.text;
    if (word == "fonttbl") {
        group.destination = Destination::FontTable;
    } else if (word == "colortbl") {
        group.destination = Destination::ColourTable;
    } else if (word == "pict") {
        group.destination = Destination::Picture;
        // pictureDepth_ is the current depth, so the "}" that closes this group finishes the
        // picture.
        picture_.emplace();
        pictureDepth_ = groups_.size();
    } else if (word == "field") {
        flushRun();
        closeLink();
        // Text before the field gets its own runs, and any pending link is closed at the field's
        // start.
        fields_.push_back({groups_.size(), {}, -1});
    } else if (word == "fldinst") {
        group.destination = Destination::FieldInstruction;
        destinationText_.clear();
    } else if (word == "fldrslt") {
        flushRun();
        closeLink();
        group.destination = Destination::Text;
        // Text from this cursor position until the field's group closes is the result that takes
        // the field's format.
        if (!fields_.empty()) fields_.back().resultStart = cursor_.position();
    } else if (word == "bkmkstart" || word == "bkmkend") {
        group.destination =
            word == "bkmkstart" ? Destination::BookmarkStart : Destination::BookmarkEnd;
        destinationText_.clear();
    } else if (word == "shppict" || word == "shprslt") {
        // Shape-picture groups are read as text, so a "\pict" inside them is read, while
        // "\nonshppict" alternatives are skipped.
        group.destination = Destination::Text;
    } else if (isSkippedDestination(word)) {
        skipGroup();
    } else {
        return false;
    }
    return true;
}

// Words about the whole document; true when `token` was one.
bool Reader::documentWord(const RtfToken& token) {
    if (token.is("ansicpg")) {
        documentCodePage_ = token.parameter;
    } else if (token.is("ansi")) {
        documentCodePage_ = 1252;
    } else if (token.is("mac")) {
        documentCodePage_ = 10000;
    } else if (token.is("pc")) {
        documentCodePage_ = 437;
    } else if (token.is("pca")) {
        documentCodePage_ = 850;
    } else if (token.is("deff")) {
        defaultFont_ = token.parameter;
        // Every open group whose font is still unset takes the new default.
        for (GroupState& group : groups_)
            if (group.character.font < 0) group.character.font = defaultFont_;
    } else {
        return false;
    }
    return true;
}

void Reader::controlSymbol(const RtfToken& token) {
    switch (token.text.front()) {
    case '*':
        ignorable_ = true;
        break;
    case '~':
        // "\~", "\-" and "\_" give a non-breaking space, a soft hyphen and a non-breaking hyphen.
        append(QString(QChar(0x00A0)));
        break;
    case '-':
        append(QString(QChar(0x00AD)));
        break;
    case '_':
        append(QString(QChar(0x2011)));
        break;
    case '\n':
        // A backslash before a line break ends a paragraph, but only in the text destination.
        if (state().destination == Destination::Text) endParagraph();
        break;
    default:
        break;
    }
}

// Text bytes in the code page of the current font, or of the document.
void Reader::bytes(std::string_view text) {
    const GroupState& group = state();
    int codePage = 0;
    // In the font table, a name's bytes use the code page of the font being defined; elsewhere
    // they use the current font's code page. A code page of 0 falls back to the document's.
    if (group.destination == Destination::FontTable) {
        codePage = fonts_.codePageBeingRead();
    } else if (const RtfFont* font = fonts_.find(group.character.font)) {
        codePage = font->codePage;
    }
    decoder_.setCodePage(codePage != 0 ? codePage : documentCodePage_);
    QString decoded;
    decoder_.decode(text, decoded);
    // Control characters other than the tab are no text.
    decoded.removeIf([](QChar character) { return character < u' ' && character != u'\t'; });
    append(decoded);
}

void Reader::append(const QString& text) {
    switch (state().destination) {
    case Destination::Text:
        appendText(text);
        break;
    case Destination::FontTable:
        fonts_.addNameText(text);
        break;
    case Destination::ColourTable:
        // Each ";" ends one colour entry, so ";;" ends two; other text in the colour table is
        // ignored.
        for (qsizetype count = text.count(u';'); count > 0; --count)
            colours_.endEntry();
        break;
    case Destination::FieldInstruction:
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd:
        destinationText_ += text;
        break;
    case Destination::Picture:
        break;
    }
}

void Reader::appendText(const QString& text) {
    const RtfCharacterState& character = state().character;
    // Text inside an open bookmark is kept as hidden text, so it goes into a hidden object that
    // carries the bookmark's anchor.
    const bool hidden = character.hidden || !openBookmarks_.isEmpty();
    // A change in hidden state or character state ends the run, and the new run takes the current
    // state.
    if (!runText_.isEmpty() && (hidden != runHidden_ || !(character == runState_))) flushRun();
    if (runText_.isEmpty()) {
        runState_ = character;
        runHidden_ = hidden;
    }
    runText_ += text;
}

void Reader::flushRun() {
    if (runText_.isEmpty()) return;
    if (!formatState_ || !(*formatState_ == runState_)) {
        format_ = characterFormat(runState_, fonts_, colours_);
        formatState_ = runState_;
    }
    const bool doubleUnderlined = runState_.underline == RtfUnderline::Double;
    if (runHidden_) {
        // Hidden text becomes a link target only right after double-underlined text and with no
        // bookmark involved. For example, double-underlined "Help" inserted at 10–14 and then
        // hidden "page2" sets linkTarget_ to "page2". The next run that is not double-underlined
        // calls closeLink, which sets href "page2" on 10–14.
        const bool linkTarget = linkStart_ >= 0 && linkEnd_ == cursor_.position() &&
                                openBookmarks_.isEmpty() && pendingAnchors_.isEmpty();
        if (linkTarget) {
            linkTarget_ += runText_;
        } else {
            closeLink();
            insertHidden(runText_, format_);
        }
    } else {
        prepareForContent();
        // Double-underlined text right after a link that has no target yet extends it; otherwise
        // the earlier link is closed first.
        const bool continuesLink = doubleUnderlined && linkStart_ >= 0 && linkTarget_.isEmpty() &&
                                   linkEnd_ == cursor_.position();
        if (!continuesLink) closeLink();
        const int start = cursor_.position();
        cursor_.insertText(runText_, format_);
        if (doubleUnderlined) {
            // linkStart_ stays at the first double-underlined run, while linkEnd_ moves with each
            // one.
            if (linkStart_ < 0) linkStart_ = start;
            linkEnd_ = cursor_.position();
        }
    }
    runText_.clear();
}

void Reader::insertHidden(const QString& text, QTextCharFormat format) {
    prepareForContent();
    // The hidden text is one object replacement character that carries the text as a property;
    // pending bookmark anchors attach to it and are then counted as placed.
    format.setObjectType(HiddenTextObject);
    format.setProperty(RichTextProperty::HiddenText, text);
    if (!pendingAnchors_.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorNames(pendingAnchors_);
        pendingAnchors_.clear();
    }
    cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
}

void Reader::closeLink() {
    // Double-underlined text with no hidden target after it stays plain; either way the link state
    // resets.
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
void Reader::prepareForContent() {
    if (state().paragraph.inTable) {
        tables_.enterCell();
    } else {
        tables_.leaveTable();
    }
    // Paragraph words given after this point reach the block only through endParagraph's second
    // setBlockFormat.
    if (!paragraphHasContent_) {
        cursor_.setBlockFormat(blockFormat(state().paragraph));
        paragraphHasContent_ = true;
    }
}

void Reader::endParagraph() {
    flushRun();
    closeLink();
    // prepareForContent puts even an empty paragraph inside or after the table. The second
    // setBlockFormat takes paragraph words given after the first content, such as a "\qc" at the
    // end.
    prepareForContent();
    cursor_.setBlockFormat(blockFormat(state().paragraph));
    cursor_.insertBlock();
    paragraphHasContent_ = false;
}

void Reader::endCell() {
    flushRun();
    closeLink();
    // enterCell moves into the cell even when it got no content, so an empty "\cell" still fills a
    // column.
    tables_.enterCell();
    cursor_.setBlockFormat(blockFormat(state().paragraph));
    tables_.endCell();
    paragraphHasContent_ = false;
}

void Reader::startBookmark(const QString& name) {
    flushRun();
    closeLink();
    // Empty names, names already open and names beyond MaximumOpenBookmarks are ignored. The run
    // is flushed first, so earlier text stays outside the bookmark.
    if (name.isEmpty() || openBookmarks_.contains(name) ||
        openBookmarks_.size() >= MaximumOpenBookmarks)
        return;
    openBookmarks_.append(name);
    pendingAnchors_.append(name);
}

void Reader::endBookmark(const QString& name) {
    // An end for a name that is not open is ignored.
    if (!openBookmarks_.contains(name)) return;
    flushRun();
    // A bookmark without text still marks its place.
    if (pendingAnchors_.contains(name)) insertHidden({}, {});
    openBookmarks_.removeOne(name);
}

void Reader::finishField() {
    flushRun();
    closeLink();
    const OpenField field = fields_.back();
    fields_.pop_back();
    const int end = cursor_.position();
    // A field with no "\fldrslt" or an empty result changes nothing. Only hyperlink and merge
    // fields change the result's format; other fields stay plain text.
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

void Reader::finishPicture() {
    const RtfPicture picture = std::move(*picture_);
    picture_.reset();
    // decode gets only the pixels left in the document's budget; a null image inserts nothing and
    // uses none of it.
    const QImage image = picture.decode(DocumentPicturePixels - picturePixels_);
    if (image.isNull()) return;
    picturePixels_ += qint64(image.width()) * image.height();
    flushRun();
    closeLink();
    prepareForContent();
    QString name;
    // The number goes up until it names no existing resource, so an image already in the document
    // is not replaced.
    do {
        name = QStringLiteral("rtf-picture:%1").arg(++pictureCount_);
    } while (!document_.resource(QTextDocument::ImageResource, QUrl(name)).isNull());
    document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    // The image is shown at the picture's display size, which need not be its pixel size.
    const QSizeF size = picture.displaySize(image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    cursor_.insertImage(format);
}

void Reader::finish() {
    flushRun();
    closeLink();
    // Bookmarks whose anchor was never placed get an empty hidden object at the end.
    if (!pendingAnchors_.isEmpty()) insertHidden({}, {});
}

} // namespace

bool isRtf(std::string_view bytes) {
    // A UTF-8 byte order mark and leading whitespace may come before "{\rtf"; empty or blank input
    // is not RTF.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && bytes.substr(start).starts_with("{\\rtf");
}

RtfReadResult readRtf(std::string_view bytes, QTextDocument& document) {
    // The document is cleared even when the bytes are not RTF.
    document.clear();
    if (!isRtf(bytes))
        return {false, QStringLiteral("The text is not RTF: it does not start with \"{\\rtf\".")};
    return Reader(bytes, document).read();
}

} // namespace tomelet
