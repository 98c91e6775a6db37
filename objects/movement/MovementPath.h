#pragma once

#include <QPoint>
#include <string_view>
#include <vector>

namespace tomelet {

// How a movement along a path behaves, as its options text asks.
struct MovementOptions {
    enum class Mode { Once, Wait, Loop };
    Mode mode = Mode::Once;
    // Back to where the object started once the movement ends.
    bool restore = false;
    // The points address the object's top-left corner instead of its centre.
    bool leftTop = false;
};

// Far enough for any page, near enough that a position and a size never overflow.
inline constexpr int MovementCoordinateLimit = 1 << 24;

// "x1,y1,x2,y2,...": each item an integer or a formula read as one, anything else 0, clamped
// to MovementCoordinateLimit; an x without its y is dropped.
std::vector<QPoint> readMovementPath(std::string_view text);

// The pause after each step in milliseconds; 15 when the text is not a number.
int readMovementSpeed(std::string_view text);

// "Loop", "Wait", "Restore" and "LeftTop" as words anywhere in the text, without case.
MovementOptions readMovementOptions(std::string_view text);

} // namespace tomelet
