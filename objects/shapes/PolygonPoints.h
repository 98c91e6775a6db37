#pragma once

#include <QPoint>
#include <string_view>
#include <vector>

namespace tomelet {

// The points of a POINTS= value: the count, then x and y of each point, comma-separated, in
// pixels from the object's top-left. An item that is not a number counts as 0, coordinates
// beyond the count are ignored and those the text leaves out are 0. None without a positive
// count.
std::vector<QPoint> readPolygonPoints(std::string_view text);

} // namespace tomelet
