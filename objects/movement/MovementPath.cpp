/*
 * Turns the text arguments of a movement command into a path of points, a pause in milliseconds
 * and a set of options. Path items are split at commas, read as integers or formulas, clamped, and
 * then paired as x and y. Options are found as case-insensitive substrings.
 */
#include "objects/movement/MovementPath.h"

#include "engine/Formula.h"
#include "engine/IntegerArgument.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace tomelet {
namespace {

int readCoordinate(std::string_view item) {
    std::optional<std::int32_t> value = readIntegerArgument(item);
    // An item that is not a plain integer is evaluated as a formula and its result read again;
    // failing both gives 0.
    if (!value) value = readIntegerArgument(EvaluateFormula(item, -1, false).text);
    // For example, 99999999 becomes 16777216.
    return std::clamp(value.value_or(0), -MovementCoordinateLimit, MovementCoordinateLimit);
}

} // namespace

std::vector<QPoint> readMovementPath(std::string_view text) {
    std::vector<int> coordinates;
    while (true) {
        const std::size_t comma = text.find(',');
        // Text without a comma gives a single item, and a trailing comma gives one more item that
        // is read like any other.
        coordinates.push_back(readCoordinate(text.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    std::vector<QPoint> points;
    // Coordinates pair up from the start: "10,20,30" gives the coordinates 10, 20 and 30, and one
    // point (10,20).
    for (std::size_t index = 0; index + 1 < coordinates.size(); index += 2)
        points.emplace_back(coordinates[index], coordinates[index + 1]);
    return points;
}

int readMovementSpeed(std::string_view text) {
    return readIntegerArgument(text).value_or(15);
}

MovementOptions readMovementOptions(std::string_view text) {
    MovementOptions options;
    // Loop is tested before Wait, so a text that names both loops.
    if (containsIgnoreCase(text, "Loop"))
        options.mode = MovementOptions::Mode::Loop;
    else if (containsIgnoreCase(text, "Wait"))
        options.mode = MovementOptions::Mode::Wait;
    options.restore = containsIgnoreCase(text, "Restore");
    options.leftTop = containsIgnoreCase(text, "LeftTop");
    return options;
}

} // namespace tomelet
