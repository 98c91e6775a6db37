/*
 * Reads RTF into a QTextDocument. readRtf checks how the bytes start, then runs
 * RtfDocumentReader::read, which pulls tokens from the tokenizer and passes them to handle until
 * the outermost group closes. Groups form a stack of GroupState, each copied from its parent on
 * "{" and popped on "}"; a state's destination decides where text goes: the document, the font or
 * colour table, a field instruction, a bookmark name, a shape property or a picture. Control words
 * are tried in a fixed order: Unicode words first, then the destination's own words, destination
 * and document words, special characters, breaks, and finally table, character and paragraph
 * words. Closing a group finishes what it opened, such as a picture, a field, a bookmark or a
 * note.
 */
#include "objects/text/richtext/RtfReader.h"

#include "objects/text/richtext/RtfControlWords.h"
#include "objects/text/richtext/RtfDocumentReader.h"

#include <QTextDocument>
#include <algorithm>

namespace tomelet {
namespace rtf {
namespace {

// Real documents nest a few dozen groups; deeper groups share the state of the last one kept.
constexpr std::size_t MaximumGroupDepth = 1000;
constexpr int MaximumUnicodeSkip = 16;

} // namespace

RtfReadResult RtfDocumentReader::read() {
    // Undo is turned off and all edits form one edit block, so the import does not fill the undo
    // stack; the earlier undo setting is restored afterwards.
    const bool undo = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
    while (!ended_) {
        const RtfToken token = tokenizer_.next();
        if (token.kind == RtfTokenKind::End) break;
        handle(token);
    }
    // Complete only when the outermost group closed and the tokenizer did not stop short; finish
    // runs either way, so the text read so far stays in the document.
    const bool complete = ended_ && !tokenizer_.truncated();
    finish();
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undo);
    // A document whose groups never close still counts as read, with a warning message.
    if (!complete)
        return {true, QStringLiteral("The RTF ends before its groups close; the text before "
                                     "the end was read.")};
    return {true, {}};
}

void RtfDocumentReader::handle(const RtfToken& token) {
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
    // "\*" holds only for the token right after it.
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
        if (state().destination == Destination::Picture) {
            // Inside a picture, plain text is the hex data; "\'hh" bytes there are ignored, and
            // "\bin" data is taken only inside a picture.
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
bool RtfDocumentReader::skipsForUnicode(const RtfToken& token) {
    if (unicodeSkipRemaining_ <= 0) return false;
    if (token.kind == RtfTokenKind::Text) {
        const int skipped = int(std::min<std::size_t>(token.text.size(), unicodeSkipRemaining_));
        unicodeSkipRemaining_ -= skipped;
        if (std::size_t(skipped) == token.text.size()) return true;
        RtfToken rest = token;
        rest.text.remove_prefix(std::size_t(skipped));
        // The remaining count is 0 by now, so this call does not come back here.
        handle(rest);
        return true;
    }
    --unicodeSkipRemaining_;
    return true;
}

void RtfDocumentReader::beginGroup() {
    // A group boundary ends any pending skip and any pending "\*".
    unicodeSkipRemaining_ = 0;
    ignorable_ = false;
    // Once the outermost group has closed, later groups are not opened.
    if (ended_) return;
    if (groups_.size() >= MaximumGroupDepth) {
        // Beyond the depth cap only the extra depth is counted, so the matching group ends pop
        // nothing and tokens in those groups use the deepest kept state.
        ++overflowDepth_;
        return;
    }
    // A new group starts from a copy of its parent's state, so formatting carries into nested
    // groups; the first group starts from the defaults.
    groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
}

void RtfDocumentReader::endGroup() {
    unicodeSkipRemaining_ = 0;
    ignorable_ = false;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (groups_.empty()) return;
    const std::size_t depth = groups_.size();
    // Pictures and fields are finished by the group that opened them, matched by stack depth, and
    // before the pop so they still see that group's state.
    if (picture_ && pictureDepth_ == depth) finishPicture();
    if (!fields_.empty() && fields_.back().depth == depth) finishField();
    // Text collected for a bookmark, field instruction or shape property is handed on here, then
    // cleared below unless the group was document text.
    if (state().destination == Destination::BookmarkStart)
        startBookmark(destinationText_.trimmed());
    if (state().destination == Destination::BookmarkEnd) endBookmark(destinationText_.trimmed());
    if (state().destination == Destination::FieldInstruction && !fields_.empty())
        fields_.back().instruction += destinationText_;
    if (state().destination == Destination::ShapePropertyValue) showShapeProperty();
    if (state().destination != Destination::Text) destinationText_.clear();
    if (noteDepth_ == depth) endNote();
    if (shapeDepth_ == depth) shapeDepth_ = 0;
    // The text of the group takes the paragraph it was written in.
    flushRun();
    groups_.pop_back();
    // Closing the outermost group ends reading.
    if (groups_.empty()) ended_ = true;
}

void RtfDocumentReader::skipGroup() {
    // The group's start was already handled, so endGroup is still needed to pop its state.
    tokenizer_.skipGroup();
    endGroup();
}

void RtfDocumentReader::controlWord(const RtfToken& token) {
    GroupState& group = state();
    if (token.is("u")) {
        // A signed 16-bit number in the format; writers that know better give it unsigned.
        const int code = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
        append(QString(QChar(char16_t(std::clamp(code, 0, 0xFFFF)))));
        unicodeSkipRemaining_ = group.unicodeSkip;
        return;
    }
    if (token.is("uc")) {
        group.unicodeSkip = std::clamp(token.parameter, 0, MaximumUnicodeSkip);
        return;
    }
    // In the font, colour and picture tables only their own words count; any other word there is
    // dropped.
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
    if (destinationWord(token) || documentWord(token)) return;
    // Special characters are appended in any destination, so they can also land in field
    // instructions, bookmark names or font names.
    if (const std::optional<char16_t> special = specialCharacter(token.text)) {
        append(QString(QChar(*special)));
    } else if (group.destination != Destination::Text) {
        return;
    } else if (token.is("par") || token.is("sect") || token.is("page") || token.is("column") ||
               token.is("nestrow")) {
        endParagraph();
    } else if (token.is("chftn")) {
        referenceMark();
    } else if (!tableWord(token) && !applyCharacterWord(token, group.character, defaultFont_)) {
        applyParagraphWord(token, group.paragraph);
    }
}

// Words of table rows and cells; true when `token` was one.
bool RtfDocumentReader::tableWord(const RtfToken& token) {
    if (token.is("cell")) {
        endCell();
    } else if (token.is("nestcell")) {
        // A nested cell becomes a tab, so a nested table shows as tab-separated text in the outer
        // cell.
        append(QStringLiteral("\t"));
    } else if (token.is("row")) {
        flushRun();
        closeLink();
        tables().endRow();
        // The pending run and any open link are closed before the row ends, and the paragraph then
        // counts as having no content.
        paragraphHasContent_ = false;
    } else if (token.is("trowd")) {
        tables().beginRowDefinition();
        // Shading words that come after "\trowd", or after a "\cellx", belong to the next cell;
        // each "\cellx" takes them and then starts afresh.
        cellShading_ = {};
    } else if (token.is("cellx")) {
        tables().addCell(token.parameter, cellFill(cellShading_, colours_));
        cellShading_ = {};
    } else {
        return applyCellShadingWord(token, cellShading_);
    }
    return true;
}

// Words that open a destination of their own; true when `token` was one.
bool RtfDocumentReader::destinationWord(const RtfToken& token) {
    GroupState& group = state();
    const std::string_view word = token.text;
    if (word == "fonttbl") {
        group.destination = Destination::FontTable;
    } else if (word == "colortbl") {
        group.destination = Destination::ColourTable;
    } else if (word == "pict" && group.destination != Destination::Text) {
        // The picture of a shape's properties; the shape's drawing for readers without
        // shapes shows it.
        skipGroup();
    } else if (word == "pict") {
        group.destination = Destination::Picture;
        picture_.emplace();
        // The depth ties the picture to the group whose end finishes it.
        pictureDepth_ = groups_.size();
    } else if (word == "field") {
        flushRun();
        closeLink();
        // A field records the depth of its group, an empty instruction, and -1 until "\fldrslt"
        // gives the position where its result starts.
        fields_.push_back({groups_.size(), {}, -1});
    } else if (word == "fldinst") {
        group.destination = Destination::FieldInstruction;
        destinationText_.clear();
    } else if (word == "fldrslt") {
        flushRun();
        closeLink();
        group.destination = Destination::Text;
        if (!fields_.empty()) fields_.back().resultStart = cursor_.position();
    } else if (word == "bkmkstart" || word == "bkmkend") {
        group.destination =
            word == "bkmkstart" ? Destination::BookmarkStart : Destination::BookmarkEnd;
        destinationText_.clear();
    } else if (word == "shp" || word == "shpgrp" || word == "shpinst" || word == "do") {
        beginShape();
    } else if (word == "shptxt" || word == "dptxbx" || word == "dptxbxtext") {
        beginShapeText();
    } else if (word == "sp") {
        group.destination = Destination::Shape;
        shapePropertyName_.clear();
        shapePropertyValue_.clear();
    } else if (word == "sn") {
        group.destination = Destination::ShapePropertyName;
    } else if (word == "sv") {
        group.destination = Destination::ShapePropertyValue;
    } else if (word == "shprslt" && shapeDepth_ != 0 && shapeTextShown_) {
        skipGroup();
    } else if (word == "shppict" || word == "shprslt") {
        group.destination = Destination::Text;
    } else if (word == "footnote") {
        beginNote();
    } else if (isSkippedDestination(word)) {
        skipGroup();
    } else {
        // false lets controlWord try the other kinds of word, or, after "\*", makes handle skip
        // the group.
        return false;
    }
    return true;
}

// Words about the whole document; true when `token` was one.
bool RtfDocumentReader::documentWord(const RtfToken& token) {
    if (token.is("ansicpg")) {
        // "\ansicpgN" gives the code page directly; the words below name fixed ones.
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
        // "\deff" can come after groups have opened, so every open group whose font is still unset
        // (< 0) takes it.
        for (GroupState& group : groups_)
            if (group.character.font < 0) group.character.font = defaultFont_;
    } else {
        return false;
    }
    return true;
}

void RtfDocumentReader::controlSymbol(const RtfToken& token) {
    switch (token.text.front()) {
    case '*':
        // Marks only the next token; handle clears it after that token.
        ignorable_ = true;
        break;
    case '~':
        append(QString(QChar(0x00A0)));
        break;
    case '-':
        append(QString(QChar(0x00AD)));
        break;
    case '_':
        append(QString(QChar(0x2011)));
        break;
    case '\n':
        // A backslash before a line break acts as "\par" in document text.
        if (state().destination == Destination::Text) endParagraph();
        break;
    default:
        break;
    }
}

// Text bytes in the code page of the current font, or of the document.
void RtfDocumentReader::bytes(std::string_view text) {
    const GroupState& group = state();
    int codePage = 0;
    if (group.destination == Destination::FontTable) {
        // While the font table is read, a name is decoded in its own entry's code page; elsewhere
        // the current font's code page is used, and 0 falls back to the document's.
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

void RtfDocumentReader::append(const QString& text) {
    switch (state().destination) {
    case Destination::Text:
        appendText(text);
        break;
    case Destination::FontTable:
        fonts_.addNameText(text);
        break;
    case Destination::ColourTable:
        // Each ";" in the text ends one colour entry, so "\red255\green0\blue0;" makes exactly one
        // entry.
        for (qsizetype count = text.count(u';'); count > 0; --count)
            colours_.endEntry();
        break;
    case Destination::FieldInstruction:
    case Destination::BookmarkStart:
    case Destination::BookmarkEnd:
        destinationText_ += text;
        break;
    case Destination::ShapePropertyName:
        shapePropertyName_ += text;
        break;
    case Destination::ShapePropertyValue:
        shapePropertyValue_ += text;
        break;
    case Destination::Picture:
    // Text inside a picture or directly inside a shape group is dropped.
    case Destination::Shape:
        break;
    }
}

} // namespace rtf

bool isRtf(std::string_view bytes) {
    // A UTF-8 byte order mark and leading whitespace may come before "{\rtf"; empty input, or
    // input of only whitespace, gives false.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && bytes.substr(start).starts_with("{\\rtf");
}

RtfReadResult readRtf(std::string_view bytes, QTextDocument& document) {
    // The document is cleared first, so it is left empty when the bytes are not RTF.
    document.clear();
    if (!isRtf(bytes))
        return {false, QStringLiteral("The text is not RTF: it does not start with \"{\\rtf\".")};
    return rtf::RtfDocumentReader(bytes, document).read();
}

} // namespace tomelet
