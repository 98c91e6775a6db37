/*
 * Steps through animation frames on a clock timer. play starts at the paused frame or 0 and
 * schedules that frame's delay, and each expiry advances one frame and reschedules. At the last
 * frame, playback wraps for another loop or ends. show reports only real frame changes through
 * frameChanged, and finished runs when the loop limit is reached.
 */
#include "objects/pictures/GifPlayback.h"

#include <algorithm>

namespace tomelet {

GifPlayback::GifPlayback(ObjectClock& clock, std::function<void()> frameChanged,
                         std::function<void()> finished)
    : frameChanged_(std::move(frameChanged)), finished_(std::move(finished)),
      timer_(clock.createTimer([this] { advance(); })) {}

void GifPlayback::setClock(ObjectClock& clock) {
    timer_ = clock.createTimer([this] { advance(); });
}

void GifPlayback::load(std::vector<int> delays) {
    timer_->stop();
    delays_ = std::move(delays);
    frame_ = 0;
    pausedFrame_.reset();
}

void GifPlayback::unload() {
    load({});
}

void GifPlayback::play(int loops) {
    timer_->stop();
    // A limit of 0, or any negative count, loops forever; otherwise advance stops after that many
    // passes.
    loopLimit_ = std::max(0, loops);
    loopsPlayed_ = 0;
    playing_ = true;
    show(pausedFrame_.value_or(0));
    pausedFrame_.reset();
    schedule();
}

void GifPlayback::stop(bool rewind) {
    timer_->stop();
    playing_ = false;
    if (rewind) {
        pausedFrame_.reset();
        show(0);
    } else {
        pausedFrame_ = frame_;
    }
}

void GifPlayback::advance() {
    if (frame_ + 1 < frameCount()) {
        show(frame_ + 1);
        schedule();
        return;
    }
    ++loopsPlayed_;
    if (loopLimit_ == 0 || loopsPlayed_ < loopLimit_) {
        show(0);
        schedule();
        return;
    }
    playing_ = false;
    // rewindsAtEnd_ decides whether a finished animation rests on frame 0 or on its last frame.
    if (rewindsAtEnd_) show(0);
    if (finished_) finished_();
}

void GifPlayback::show(int frame) {
    if (frame == frame_) return;
    frame_ = frame;
    if (frameChanged_) frameChanged_();
}

void GifPlayback::schedule() {
    // A single frame never changes; waiting for it would only cost wake-ups.
    if (frameCount() > 1) timer_->start(delays_[std::size_t(frame_)]);
}

} // namespace tomelet
