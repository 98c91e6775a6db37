#include "objects/movement/ObjectMover.h"

#include "objects/core/ObjectCommands.h"
#include "objects/core/TTomeletObj.h"
#include "pages/TTLPageList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tomelet {
namespace {

// A movement that fell this many steps behind (the machine was stalled) drops the rest of its
// lag instead of rushing through it.
constexpr std::int64_t MaximumCatchUp = 64;

// Halves to even, as the path's positions are rounded.
int nearestInteger(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

ObjectMover::ObjectMover(Setup setup, ObjectClock& clock, std::function<void(ObjectMover&)> ended)
    : object_(setup.found.object), holder_(setup.found.holder), pageIndex_(setup.found.pageIndex),
      pages_(setup.pages), objectName_(setup.found.object->name()),
      start_(setup.found.object->pos()), points_(std::move(setup.points)), speed_(setup.speed),
      options_(setup.options), doneAction_(std::move(setup.doneAction)), clock_(clock),
      timer_(clock.createTimer([this] { tick(); })), ended_(std::move(ended)) {
    if (!options_.leftTop) hotSpotOffset_ = QPoint(object_->width() / 2, object_->height() / 2);
    position_ = start_ + hotSpotOffset_;
    // A widget tells of its end while it still looks alive: it is forgotten before the stop.
    QObject::connect(object_, &QObject::destroyed, &objectWatch_, [this] {
        object_.clear();
        stop();
    });
}

ObjectMover::~ObjectMover() = default;

void ObjectMover::start() {
    paceStart_ = clock_.now();
    timer_->start(0);
}

void ObjectMover::stop() {
    finish();
}

void ObjectMover::tick() {
    // The end hands the mover back to its list, which may hold the last reference.
    const std::shared_ptr<ObjectMover> self = shared_from_this();
    if (finished_) return;
    const std::int64_t now = clock_.now();
    std::int64_t steps = 1;
    if (speed_ > 0) {
        steps = std::max<std::int64_t>(1, (now - paceStart_) / speed_ + 1 - pacedSteps_);
        if (steps > MaximumCatchUp) {
            steps = MaximumCatchUp;
            paceStart_ = now - (pacedSteps_ + steps - 1) * speed_;
        }
    }
    const QPoint before = position_;
    bool going = true;
    for (std::int64_t taken = 0; taken < steps && going; ++taken)
        going = step();
    pacedSteps_ += steps;
    if (position_ != before) moveObjectTo(position_ - hotSpotOffset_);
    if (!going) return finish();
    // A loop over one spot never moves again; it waits for its stop without ticking.
    if (position_ == before && stepsToTarget_ == 0 && options_.mode == MovementOptions::Mode::Loop)
        return;
    const std::int64_t wait = speed_ > 0 ? paceStart_ + pacedSteps_ * speed_ - now : 0;
    timer_->start(static_cast<int>(std::max<std::int64_t>(0, wait)));
}

bool ObjectMover::step() {
    // Zero-length legs (a point where the object already is) take no step; a loop that only
    // has such legs stands still.
    for (std::size_t hops = 0; target_ < 0 || position_ == points_[std::size_t(target_)];) {
        if (!nextTarget()) return false;
        aimAtTarget();
        if (++hops > 2 * points_.size() + 2) return true;
    }
    const QPoint target = points_[std::size_t(target_)];
    exact_ += increment_;
    int x = nearestInteger(exact_.x());
    int y = nearestInteger(exact_.y());
    x = increment_.x() >= 0 ? std::min(x, target.x()) : std::max(x, target.x());
    y = increment_.y() >= 0 ? std::min(y, target.y()) : std::max(y, target.y());
    position_ = QPoint(x, y);
    // Rounding of the shorter axis must not keep the object short of the point.
    if (++stepsTaken_ >= stepsToTarget_) position_ = target;
    return true;
}

bool ObjectMover::nextTarget() {
    if (points_.empty()) return false;
    if (target_ < 0) {
        target_ = 0;
        return true;
    }
    const int next = target_ + direction_;
    if (next >= 0 && next < int(points_.size())) {
        target_ = next;
        return true;
    }
    if (options_.mode != MovementOptions::Mode::Loop) return false;
    // The end point is taken again, as a leg of no length, on the way back.
    direction_ = -direction_;
    return true;
}

void ObjectMover::aimAtTarget() {
    const QPoint target = points_[std::size_t(target_)];
    const double dx = std::abs(double(target.x()) - position_.x());
    const double dy = std::abs(double(target.y()) - position_.y());
    const double halfSteps = std::max(dx, dy) / 2;
    increment_ = halfSteps > 0
                     ? QPointF(target.x() < position_.x() ? -dx / halfSteps : dx / halfSteps,
                               target.y() < position_.y() ? -dy / halfSteps : dy / halfSteps)
                     : QPointF();
    exact_ = position_;
    stepsToTarget_ = static_cast<std::int64_t>(std::ceil(halfSteps));
    stepsTaken_ = 0;
}

void ObjectMover::moveObjectTo(QPoint topLeft) {
    if (!object_ || !holder_ || !pages_) return;
    const ObjectReference reference{object_.data(), holder_.data(), pageIndex_};
    placeObject(reference, QRect(topLeft, object_->size()), isOnShownPage(*pages_, reference));
}

void ObjectMover::finish() {
    if (finished_) return;
    // The list lets go of the mover while it hears of the end.
    const std::shared_ptr<ObjectMover> self = shared_from_this();
    finished_ = true;
    timer_->stop();
    if (options_.restore) moveObjectTo(start_);
    ended_(*this);
}

} // namespace tomelet
