#pragma once

#include "package/PublicationValues.h"
#include "pages/ColourNames.h"

namespace tomelet {

// The built-in hatch patterns are numbered from 2 to 48.
inline constexpr int FirstFillPattern = 2;
inline constexpr int LastFillPattern = 48;

// A page object's border style, in the order of the publication's LINESTYLE= numbers.
enum class TTomeletPenStyle {
    tlpsSolid,
    tlpsDash,
    tlpsDot,
    tlpsDashDot,
    tlpsDashDotDot,
    tlpsRaised,
    tlpsSunken,
    tlpsClear
};

// How a page object fills its background and draws its border.
struct ObjectLook {
    // A hatch pattern number (2..48) or one of these two.
    static constexpr int SolidFill = 0;
    static constexpr int HollowFill = 1;

    Colour fillColour = ButtonFaceColour;
    int fillPattern = SolidFill;
    // A hatch pattern's white pixels let what lies behind the object show.
    bool transparent = false;
    int lineWidth = 1; // 0: no border
    Colour lineColour = 0;
    TTomeletPenStyle lineStyle = TTomeletPenStyle::tlpsSolid;

    bool hasHatchPattern() const {
        return fillPattern >= FirstFillPattern && fillPattern <= LastFillPattern;
    }
    // Whether the page must show through: nothing is filled, or a hatch pattern is drawn
    // over what lies behind.
    bool isTransparent() const {
        return fillPattern == HollowFill || (hasHatchPattern() && transparent);
    }
    // The pixels the border takes on each side; a clear border takes none.
    int borderWidth() const { return lineStyle == TTomeletPenStyle::tlpsClear ? 0 : lineWidth; }

    bool operator==(const ObjectLook&) const = default;
};

} // namespace tomelet
