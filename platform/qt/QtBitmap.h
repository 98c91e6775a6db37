#pragma once

#include "imaging/Bitmap.h"

#include <QColor>
#include <QImage>

namespace tomelet {

// A decoded picture as a Qt image (a deep copy). Without `keepTransparency`, or when the
// picture has no real transparency, every pixel comes out opaque.
QImage toQImage(const Bitmap& bitmap, bool keepTransparency = true);

// A publication colour (blue * 65536 + green * 256 + red) as a Qt colour; the bits above
// the three bytes are ignored.
inline QColor toQColor(int colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace tomelet
