#pragma once

namespace tomelet {

// The Windows code page of a font character set, for converting single-byte captions to
// Unicode; 0 when the character set needs no conversion of its own.
int codePageOfCharset(int charset);

// The character set the menus are drawn in, and its code page (0: none).
struct MenuCharacterSet {
    int charset = 1;
    int codePage = 0;

    bool operator==(const MenuCharacterSet&) const = default;
};

// Fonts here carry no character set, so the menus take the publication's own (its dialog font's
// CUSTOMCHARSET=) and convert their captions through that character set's code page.
MenuCharacterSet menuCharacterSet(int publicationCharset);

} // namespace tomelet
