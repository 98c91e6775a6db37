/*
 * Maps RTF character control words onto the RtfCharacterState each group carries, then turns that
 * state into a QTextCharFormat through the font and colour tables. Only what the state sets
 * reaches the format, so an unset font, size or colour leaves the control's default. The hidden
 * flag and shadow stay in the state and never reach the format; the reader acts on hidden itself.
 */
#include "objects/text/richtext/RtfCharacterState.h"

#include "objects/text/richtext/RichTextFormat.h"
#include "objects/text/richtext/RtfColourTable.h"
#include "objects/text/richtext/RtfFontTable.h"

#include <algorithm>
#include <string_view>

namespace tomelet {
namespace {

// 1 to 1638 points: more than any screen shows, less than makes the layout overflow.
constexpr int MaximumHalfPoints = 3276;

// "\b", "\b1" switch on, "\b0" off.
bool switchedOn(const RtfToken& token) {
    return !token.hasParameter || token.parameter != 0;
}

bool applyUnderline(std::string_view word, const RtfToken& token, RtfUnderline& underline) {
    if (word == "ul" || word == "ulth" || word == "ulw" || word == "ulhair") {
        underline = switchedOn(token) ? RtfUnderline::Single : RtfUnderline::None;
    } else if (word == "uldb") {
        underline = switchedOn(token) ? RtfUnderline::Double : RtfUnderline::None;
    } else if (word == "uld" || word == "ulthd") {
        underline = RtfUnderline::Dotted;
    } else if (word == "uldash" || word == "uldashd" || word == "uldashdd" || word == "ulldash" ||
               word == "ulthdash") {
        underline = RtfUnderline::Dashed;
    } else if (word == "ulwave" || word == "ulhwave" || word == "ululdbwave") {
        underline = RtfUnderline::Wave;
    } else if (word == "ulnone") {
        underline = RtfUnderline::None;
    } else {
        return false;
    }
    return true;
}

} // namespace

bool applyCharacterWord(const RtfToken& token, RtfCharacterState& state, int defaultFont) {
    const std::string_view word = token.text;
    const int value = token.parameter;
    if (word == "plain") {
        // Resets every property, hidden and position included, then restores the document's
        // default font rather than leaving the font unset.
        state = RtfCharacterState{};
        state.font = defaultFont;
    } else if (word == "b") {
        state.bold = switchedOn(token);
    } else if (word == "i") {
        state.italic = switchedOn(token);
    } else if (word == "strike" || word == "striked") {
        state.strikeOut = switchedOn(token);
    } else if (word == "v") {
        state.hidden = switchedOn(token);
    } else if (word == "scaps") {
        state.smallCaps = switchedOn(token);
    } else if (word == "caps") {
        state.allCaps = switchedOn(token);
    } else if (word == "shad") {
        state.shadow = switchedOn(token);
    } else if (word == "f") {
        state.font = value;
    } else if (word == "fs") {
        // "\fs0" gives 0, the unset size, so the control's default size shows through.
        state.halfPoints = std::clamp(value, 0, MaximumHalfPoints);
    } else if (word == "cf") {
        state.foreground = value;
    } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
        state.background = value;
    } else if (word == "super") {
        state.position = RtfPosition::Superscript;
    } else if (word == "sub") {
        state.position = RtfPosition::Subscript;
    } else if (word == "nosupersub") {
        state.position = RtfPosition::Normal;
    } else if (word == "up" || word == "dn") {
        const bool raised = (word == "up") == (value >= 0);
        state.position = value == 0 ? RtfPosition::Normal
                         : raised   ? RtfPosition::Superscript
                                    : RtfPosition::Subscript;
    } else {
        // A word not handled above is tried as an underline word, and that result is the answer.
        return applyUnderline(word, token, state.underline);
    }
    return true;
}

QTextCharFormat characterFormat(const RtfCharacterState& state, const RtfFontTable& fonts,
                                const RtfColourTable& colours) {
    QTextCharFormat format;
    // An index missing from the font table, or a font with an empty name, leaves the family unset.
    if (const RtfFont* font = fonts.find(state.font); font != nullptr && !font->name.isEmpty())
        format.setFontFamilies(QStringList{font->name});
    // Half-points to points: "\fs25" gives 12.5.
    if (state.halfPoints > 0) format.setFontPointSize(state.halfPoints / 2.0);
    if (state.bold) format.setFontWeight(QFont::Bold);
    if (state.italic) format.setFontItalic(true);
    if (state.strikeOut) format.setFontStrikeOut(true);
    if (state.smallCaps) format.setFontCapitalization(QFont::SmallCaps);
    // Set after small caps, so all caps wins when a run has both.
    if (state.allCaps) format.setFontCapitalization(QFont::AllUppercase);
    switch (state.underline) {
    case RtfUnderline::None:
        break;
    // Gets a single underline plus the DoubleUnderline property, which the display reads to draw
    // the second line.
    case RtfUnderline::Double:
        format.setProperty(RichTextProperty::DoubleUnderline, true);
        [[fallthrough]];
    case RtfUnderline::Single:
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    case RtfUnderline::Dotted:
        format.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case RtfUnderline::Dashed:
        format.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case RtfUnderline::Wave:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    }
    // The automatic colour and unknown indexes give no value, so no brush is set.
    if (const auto colour = colours.colour(state.foreground)) format.setForeground(*colour);
    if (const auto colour = colours.colour(state.background)) format.setBackground(*colour);
    if (state.position == RtfPosition::Superscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (state.position == RtfPosition::Subscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

} // namespace tomelet
