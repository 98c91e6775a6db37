#include "objects/shapes/PolygonPoints.h"

#include "package/PublicationValues.h"

#include <algorithm>
#include <cstdint>

namespace tomelet {
namespace {

std::vector<std::int32_t> readItems(std::string_view text) {
    std::vector<std::int32_t> items;
    while (true) {
        const std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        items.push_back(readIntegerValue(item).value_or(0));
        if (comma == std::string_view::npos) return items;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

std::vector<QPoint> readPolygonPoints(std::string_view text) {
    const std::vector<std::int32_t> items = readItems(text);
    const std::int64_t count = items.front();
    if (count <= 0) return {};
    const std::size_t coordinates = items.size() - 1;
    // Points the text leaves out all lie at the origin; one of them draws what any number of
    // them would, so a huge count costs no more than the text.
    const std::size_t given = (coordinates + 1) / 2;
    const auto kept = static_cast<std::size_t>(std::min<std::int64_t>(count, given + 1));
    std::vector<QPoint> points(kept);
    for (std::size_t index = 0; index < kept; ++index) {
        const std::size_t x = 1 + 2 * index;
        if (x < items.size()) points[index].setX(items[x]);
        if (x + 1 < items.size()) points[index].setY(items[x + 1]);
    }
    return points;
}

} // namespace tomelet
