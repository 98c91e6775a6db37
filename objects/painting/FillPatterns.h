#pragma once

#include "objects/core/ObjectLook.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>

namespace tomelet {

// The eight rows of a built-in 8 x 8 fill pattern (2..48), top to bottom, the most significant
// bit the leftmost pixel; a 0 bit is ink, a 1 bit white. All bits set (plain white) for any
// other number.
std::array<std::uint8_t, 8> fillPatternRows(int pattern);

// One tile of a fill pattern: ink pixels in `ink`, white pixels white, or fully transparent
// when `transparent` is set so that what lies behind shows.
QImage fillPatternTile(int pattern, QColor ink, bool transparent);

// The tile as a brush; it tiles from the painter's brush origin.
QBrush fillPatternBrush(int pattern, QColor ink, bool transparent);

} // namespace tomelet
