/*
 * Converts between stored colour values, script colour texts and colour names. Colours are packed
 * with red in the low byte, green next and blue in the third; a negative value is a system colour
 * whose low byte is a desktop colour index, resolved through the application palette at each call.
 * Fixed names map to constant values, system names to palette roles, and decimal triples are
 * parsed channel by channel.
 */
#include "pages/ColourNames.h"

#include "engine/LenientNumber.h"
#include "platform/CodePage.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <cctype>

namespace tomelet {
namespace {

struct FixedColour {
    std::string_view name;
    Colour value; // blue * 65536 + green * 256 + red
};

// Lookups go front to back, so where two names share a value (Silver and LtGray, Gray and DkGray)
// colourName gives the first.
constexpr std::array<FixedColour, 22> FixedColours{{
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000},      {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},       {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},       {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},       {"White", 0xFFFFFF},
    {"LtGray", 0xC0C0C0}, {"DkGray", 0x808080},  {"MoneyGreen", 0xC0DCC0}, {"SkyBlue", 0xF0CAA6},
    {"Cream", 0xF0FBFF},  {"MedGray", 0xA4A0A0},
}};

// The desktop's colours by their Windows names and indexes, read from the application palette
// so that they follow the desktop theme. (The two names that begin with a digit cannot be
// written.)
struct SystemColour {
    std::string_view name;
    int index;
    QPalette::ColorRole role;
    QPalette::ColorGroup group = QPalette::Active;
};

// Index 25 has no entry, so rgbColour gives black and colourName nothing for it.
constexpr std::array<SystemColour, 30> SystemColours{{
    {"ScrollBar", 0, QPalette::Button},
    {"Background", 1, QPalette::Window},
    {"ActiveCaption", 2, QPalette::Highlight},
    {"InactiveCaption", 3, QPalette::Highlight, QPalette::Inactive},
    {"Menu", 4, QPalette::Window},
    {"Window", 5, QPalette::Base},
    {"WindowFrame", 6, QPalette::Shadow},
    {"MenuText", 7, QPalette::WindowText},
    {"WindowText", 8, QPalette::Text},
    {"CaptionText", 9, QPalette::HighlightedText},
    {"ActiveBorder", 10, QPalette::Button},
    {"InactiveBorder", 11, QPalette::Button},
    {"AppWorkSpace", 12, QPalette::Mid},
    {"Highlight", 13, QPalette::Highlight},
    {"HighlightText", 14, QPalette::HighlightedText},
    {"BtnFace", 15, QPalette::Button},
    {"BtnShadow", 16, QPalette::Dark},
    {"GrayText", 17, QPalette::Text, QPalette::Disabled},
    {"BtnText", 18, QPalette::ButtonText},
    {"InactiveCaptionText", 19, QPalette::HighlightedText, QPalette::Inactive},
    {"BtnHighlight", 20, QPalette::Light},
    {"3DDkShadow", 21, QPalette::Shadow},
    {"3DLight", 22, QPalette::Midlight},
    {"InfoText", 23, QPalette::ToolTipText},
    {"InfoBk", 24, QPalette::ToolTipBase},
    {"HotLight", 26, QPalette::Link},
    {"GradientActiveCaption", 27, QPalette::Highlight},
    {"GradientInactiveCaption", 28, QPalette::Highlight, QPalette::Inactive},
    {"MenuHighlight", 29, QPalette::Highlight},
    {"MenuBar", 30, QPalette::Window},
}};

Colour shownColour(const SystemColour& colour) {
    const QColor shown = QGuiApplication::palette().color(colour.group, colour.role);
    // Repacks Qt's channels into the low-red layout: red 0x10, green 0x20, blue 0x30 give
    // 0x302010.
    return Colour(shown.red() | shown.green() << 8 | shown.blue() << 16);
}

// Fixed names are tried before system names, so a name in both lists would resolve to its fixed
// value.
std::optional<Colour> namedColour(std::string_view name) {
    for (const FixedColour& colour : FixedColours)
        if (equalsIgnoreCase(colour.name, name)) return colour.value;
    for (const SystemColour& colour : SystemColours)
        if (equalsIgnoreCase(colour.name, name)) return shownColour(colour);
    return std::nullopt;
}

std::optional<Colour> colourFromTriple(std::string_view text) {
    Colour colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const std::size_t comma = text.find(',');
        // A comma is required after the first two channels and refused after the third, so "1,2"
        // and "1,2,3,4" both give nothing.
        if ((comma == std::string_view::npos) != (channel == 2)) return std::nullopt;
        const std::optional<std::int32_t> value = readInteger(text.substr(0, comma));
        if (!value || *value < 0 || *value > 255) return std::nullopt;
        // Channel 0 lands in the low byte: "255,128,0" gives 0xFF | 0x80 << 8 = 0x0080FF.
        colour |= *value << (8 * channel);
        if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    return colour;
}

} // namespace

Colour rgbColour(Colour colour) {
    // Non-negative values keep only their low three bytes, so 0x01FF0000 becomes 0xFF0000.
    if (colour >= 0) return colour & 0xFFFFFF;
    // Only the low byte picks the system entry; any other bits of a negative value are ignored,
    // and an unknown index falls through to black.
    for (const SystemColour& system : SystemColours)
        if (system.index == (colour & 0xFF)) return shownColour(system);
    return 0;
}

std::optional<std::string_view> colourName(Colour colour) {
    // A system colour is named by its index, not by the colour the palette shows now.
    if (colour < 0) {
        for (const SystemColour& system : SystemColours)
            if (system.index == (colour & 0xFF)) return system.name;
        return std::nullopt;
    }
    // Only an exact match names a plain colour; 0x0000FE gives nothing.
    for (const FixedColour& fixed : FixedColours)
        if (fixed.value == colour) return fixed.name;
    return std::nullopt;
}

std::optional<Colour> colourFromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The first character alone picks the form, so a text beginning with a letter is never read as
    // a triple.
    if (std::isalpha(static_cast<unsigned char>(text.front()))) return namedColour(text);
    return colourFromTriple(text);
}

} // namespace tomelet
