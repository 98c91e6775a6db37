#pragma once

#include <optional>

namespace tomelet {

struct CartoonPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CartoonPoint&) const = default;
};

struct CartoonDrawing {
    int frame = 0;
    // Where the frame's centre goes.
    CartoonPoint centre;
    bool operator==(const CartoonDrawing&) const = default;
};

// A cartoon's way from its start to its end point: one frame a tick, the frames of all its
// cycles spread evenly over the way. A cartoon that does not move plays its cycles in place.
// Looping, it starts again from its start each time it has left the way.
class CartoonMotion {
public:
    CartoonMotion(CartoonPoint start, CartoonPoint end, int frames, int cycles, bool loop);

    // The next drawing, or none once the cartoon has ended.
    std::optional<CartoonDrawing> next();

private:
    bool onTheWay() const;

    CartoonPoint start_;
    CartoonPoint end_;
    int frames_;
    int cycles_;
    bool loop_;
    double stepX_;
    double stepY_;
    double x_;
    double y_;
    int frame_ = 0;
    int cyclesLeft_;
};

} // namespace tomelet
