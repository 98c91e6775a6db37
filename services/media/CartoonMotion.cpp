#include "services/media/CartoonMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tomelet {

CartoonMotion::CartoonMotion(CartoonPoint start, CartoonPoint end, int frames, int cycles,
                             bool loop)
    : start_(start), end_(end), frames_(std::max(1, frames)),
      cycles_(std::max(1, std::abs(cycles))), loop_(loop),
      stepX_(double(end.x - start.x) / (frames_ * cycles_)),
      stepY_(double(end.y - start.y) / (frames_ * cycles_)), x_(start.x), y_(start.y),
      cyclesLeft_(cycles_) {}

// The way includes both its ends, so a cartoon that stays where it is stays on it.
bool CartoonMotion::onTheWay() const {
    const long x = std::lround(x_);
    const long y = std::lround(y_);
    return x >= std::min(start_.x, end_.x) && x <= std::max(start_.x, end_.x) &&
           y >= std::min(start_.y, end_.y) && y <= std::max(start_.y, end_.y);
}

std::optional<CartoonDrawing> CartoonMotion::next() {
    if (!loop_ && !onTheWay()) return std::nullopt;
    const CartoonDrawing drawing{frame_, {int(std::lround(x_)), int(std::lround(y_))}};
    frame_ = (frame_ + 1) % frames_;
    if (stepX_ == 0 && stepY_ == 0 && frame_ == 0 && --cyclesLeft_ == 0) {
        // Just off the way: the cycles in place are over.
        x_ = std::max(start_.x, end_.x) + 1;
        cyclesLeft_ = cycles_;
    }
    if (loop_ && !onTheWay()) {
        x_ = start_.x;
        y_ = start_.y;
    } else if (stepX_ != 0 || stepY_ != 0) {
        x_ += stepX_;
        y_ += stepY_;
    }
    return drawing;
}

} // namespace tomelet
