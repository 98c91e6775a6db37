#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// One key pressed and released, with the modifiers held around it.
struct KeyStroke {
    bool shift = false;
    bool control = false;
    bool alt = false;
    // A named key, as the X key symbol names it ("Return", "F13", "KP_0"); empty for a
    // character.
    std::string keyName;
    // The character typed, with whatever Shift state the keyboard needs for it.
    char32_t character = 0;

    bool operator==(const KeyStroke&) const = default;
};

struct KeySequence {
    std::vector<KeyStroke> strokes;
    // 0, InvalidKeyCode or MissingClosingBraceCode: the strokes before the fault are not
    // typed either.
    int errorCode = 0;
};

// The strokes a publication's key text stands for. Modifiers come from {SHIFTDN} ... {ALTUP}
// (a group each, closed at the end when left open); "+", "^", "%", "(" and ")" in the text
// are typed as themselves, "~" is Enter, braces hold a key name, a name and a count, or one
// character. Characters beyond ASCII are typed as the characters they are in the code page.
KeySequence parseKeySequence(std::string_view keys);

} // namespace tomelet
