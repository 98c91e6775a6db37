/*
 * Turns RTF paragraph control words into a paragraph state, and that state into a Qt block format.
 * The reader passes each word to applyParagraphWord, which updates the state, kept in twips, and
 * reports whether the word was a paragraph word. blockFormat later converts the state to pixels
 * and leaves every zero value unset.
 */
#include "objects/text/richtext/RtfParagraphState.h"

#include "objects/text/richtext/RtfUnits.h"

#include <string_view>

namespace tomelet {
namespace {

// Word allows 64 tab stops a paragraph; more only cost time in the layout.
constexpr std::size_t MaximumTabs = 64;

void addTab(RtfParagraphState& state, int twips) {
    // Stops past the cap are dropped, and the pending tab type then stays as it was.
    if (state.tabs.size() >= MaximumTabs) return;
    state.tabs.emplace_back(pixelsFromTwips(twips), state.nextTabType);
    // A tab type word applies only to the stop right after it; each later stop is left-aligned
    // unless its own type word comes first.
    state.nextTabType = QTextOption::LeftTab;
}

} // namespace

bool applyParagraphWord(const RtfToken& token, RtfParagraphState& state) {
    const std::string_view word = token.text;
    const int value = token.parameter;
    if (word == "pard") {
        // Clears the tab stops as well as every other value.
        state = RtfParagraphState{};
    } else if (word == "ql") {
        state.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        state.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        state.alignment = Qt::AlignRight;
    } else if (word == "qj" || word == "qd") {
        state.alignment = Qt::AlignJustify;
    } else if (word == "li" || word == "lin") {
        state.leftIndent = value;
    } else if (word == "ri" || word == "rin") {
        state.rightIndent = value;
    } else if (word == "fi") {
        state.firstLineIndent = value;
    } else if (word == "sb") {
        state.spaceBefore = value;
    } else if (word == "sa") {
        state.spaceAfter = value;
    } else if (word == "sl") {
        state.lineSpacing = value;
    } else if (word == "slmult") {
        state.lineSpacingMultiple = value != 0;
    } else if (word == "rtlpar") {
        state.rightToLeft = true;
    } else if (word == "ltrpar") {
        state.rightToLeft = false;
    } else if (word == "intbl") {
        // "\intbl" with no number, or with any non-zero number, marks the paragraph as in a table;
        // "\intbl0" clears it.
        state.inTable = !token.hasParameter || value != 0;
    } else if (word == "tx" || word == "tb") {
        addTab(state, value);
    } else if (word == "tqr") {
        state.nextTabType = QTextOption::RightTab;
    } else if (word == "tqc") {
        state.nextTabType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        state.nextTabType = QTextOption::DelimiterTab;
    } else {
        return false;
    }
    return true;
}

QTextBlockFormat blockFormat(const RtfParagraphState& state) {
    QTextBlockFormat format;
    format.setAlignment(state.alignment);
    // Zero values are left unset so the format keeps Qt's defaults for them.
    if (state.leftIndent != 0) format.setLeftMargin(pixelsFromTwips(state.leftIndent));
    if (state.rightIndent != 0) format.setRightMargin(pixelsFromTwips(state.rightIndent));
    if (state.firstLineIndent != 0) format.setTextIndent(pixelsFromTwips(state.firstLineIndent));
    if (state.spaceBefore != 0) format.setTopMargin(pixelsFromTwips(state.spaceBefore));
    if (state.spaceAfter != 0) format.setBottomMargin(pixelsFromTwips(state.spaceAfter));
    if (state.lineSpacing != 0) {
        if (state.lineSpacingMultiple) {
            // N/240 lines becomes a percentage: "\sl360\slmult1" gives 150. N is held to 1..2400,
            // so the height is at most 1000 percent, and a negative N with "\slmult1" gives the
            // smallest value.
            format.setLineHeight(std::clamp(state.lineSpacing, 1, 2400) * 100.0 / 240.0,
                                 QTextBlockFormat::ProportionalHeight);
        } else if (state.lineSpacing > 0) {
            // A positive value is a minimum line height; a negative one, below, is an exact height
            // of its absolute value.
            format.setLineHeight(pixelsFromTwips(state.lineSpacing),
                                 QTextBlockFormat::MinimumHeight);
        } else {
            format.setLineHeight(pixelsFromTwips(-state.lineSpacing),
                                 QTextBlockFormat::FixedHeight);
        }
    }
    if (state.rightToLeft) format.setLayoutDirection(Qt::RightToLeft);
    // The tabs are copied into the list type that setTabPositions takes.
    if (!state.tabs.empty()) format.setTabPositions({state.tabs.begin(), state.tabs.end()});
    return format;
}

} // namespace tomelet
