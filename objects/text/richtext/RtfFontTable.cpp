/*
 * Collects an RTF document's font table as the reader feeds it control words and text. beginFont
 * opens an entry, and the setters and addNameText fill that entry until the next beginFont.
 * Lookups by number then serve the text that follows the table.
 */
#include "objects/text/richtext/RtfFontTable.h"

#include "objects/text/richtext/RtfCodePages.h"

namespace tomelet {
namespace {

// Real tables hold a few hundred fonts at most; names are short.
constexpr std::size_t MaximumFonts = 4096;
constexpr qsizetype MaximumNameLength = 256;

} // namespace

void RtfFontTable::beginFont(int number) {
    nameComplete_ = false;
    // Past the cap only numbers already present are accepted; a new number leaves no entry open,
    // so every call until the next beginFont changes nothing.
    if (fonts_.size() >= MaximumFonts && !fonts_.contains(number)) {
        currentNumber_ = -1;
        return;
    }
    currentNumber_ = number;
    // A number given twice replaces its earlier entry.
    fonts_[number] = RtfFont{};
}

RtfFont* RtfFontTable::current() {
    if (currentNumber_ < 0) return nullptr;
    const auto found = fonts_.find(currentNumber_);
    return found == fonts_.end() ? nullptr : &found->second;
}

void RtfFontTable::setCharset(int charset) {
    if (RtfFont* font = current()) font->codePage = codePageOfRtfCharset(charset);
}

void RtfFontTable::setCodePage(int codePage) {
    if (RtfFont* font = current()) font->codePage = codePage;
}

void RtfFontTable::addNameText(const QString& text) {
    RtfFont* font = current();
    // Once the ";" has been seen, any further text of the entry is ignored.
    if (font == nullptr || nameComplete_) return;
    const qsizetype end = text.indexOf(u';');
    font->name += end < 0 ? text : text.left(end);
    // Applied as each part arrives, so a long name is cut even before its ";" comes.
    if (font->name.size() > MaximumNameLength) font->name.truncate(MaximumNameLength);
    if (end >= 0) {
        nameComplete_ = true;
        font->name = font->name.trimmed();
    }
}

int RtfFontTable::codePageBeingRead() const {
    const auto found = fonts_.find(currentNumber_);
    // 0 when the current number has no entry, so such text is read in the document's code page.
    return found == fonts_.end() ? 0 : found->second.codePage;
}

const RtfFont* RtfFontTable::find(int number) const {
    const auto found = fonts_.find(number);
    return found == fonts_.end() ? nullptr : &found->second;
}

} // namespace tomelet
