#pragma once

#include "objects/text/richtext/RtfTokenizer.h"

#include <QTextCharFormat>

namespace tomelet {

class RtfColourTable;
class RtfFontTable;

enum class RtfUnderline { None, Single, Double, Dotted, Dashed, Wave };
enum class RtfPosition { Normal, Superscript, Subscript };

// Character formatting as RTF sets it. What the RTF never set stays unset (-1 or 0), so the
// displaying control's default font, size and colour show through.
struct RtfCharacterState {
    int font = -1;
    int halfPoints = 0;
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool hidden = false;
    bool smallCaps = false;
    bool allCaps = false;
    // Not drawn: the player's markup converter marks the anchors of its bookmarks with it.
    bool shadow = false;
    RtfUnderline underline = RtfUnderline::None;
    RtfPosition position = RtfPosition::Normal;

    bool operator==(const RtfCharacterState&) const = default;
};

// Applies a character control word; false when `token` is none. "\plain" goes back to
// `defaultFont` ("\deffN", -1 without).
bool applyCharacterWord(const RtfToken& token, RtfCharacterState& state, int defaultFont);

QTextCharFormat characterFormat(const RtfCharacterState& state, const RtfFontTable& fonts,
                                const RtfColourTable& colours);

} // namespace tomelet
