#pragma once

#include "objects/movement/ObjectClock.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tomelet {

// Which frame of an animation shows and when the next one is due: plays a number of loops or
// endlessly, pauses on a frame that the next play resumes from, and ends on the first or the
// last frame. It knows the frames' delays only; the animator draws what it says.
class GifPlayback {
public:
    // `frameChanged` after another frame came on show; `finished` after the last loop of a
    // counted play.
    GifPlayback(ObjectClock& clock, std::function<void()> frameChanged,
                std::function<void()> finished);

    // Timers come from `clock` from now on; playback stops.
    void setClock(ObjectClock& clock);

    // New frames, each with its delay: playback stops on the first, and a paused frame is
    // forgotten. Whether playback is meant (playing()) stays.
    void load(std::vector<int> delays);
    // No frames any more; playback stops as for load.
    void unload();

    // Plays `loops` loops (0 or less: endlessly) from the paused frame, or else from the first.
    // An animation of one frame shows it and does not play.
    void play(int loops);
    // Playback ends. Rewinding shows the first frame; otherwise the current frame stays and the
    // next play resumes from it.
    void stop(bool rewind);
    // After the last loop of a counted play: the first frame shows again (otherwise the last
    // one stays).
    void setRewindsAtEnd(bool rewinds) { rewindsAtEnd_ = rewinds; }

    int frame() const { return frame_; }
    int frameCount() const { return int(delays_.size()); }
    // Meant to play: from play() until stop() or the end of the last loop.
    bool playing() const { return playing_; }
    // A frame change is due.
    bool running() const { return timer_->isActive(); }
    bool paused() const { return pausedFrame_.has_value(); }

private:
    void advance();
    void show(int frame);
    void schedule();

    std::function<void()> frameChanged_;
    std::function<void()> finished_;
    std::unique_ptr<SingleShotTimer> timer_;
    std::vector<int> delays_;
    int frame_ = 0;
    int loopLimit_ = 0;
    int loopsPlayed_ = 0;
    bool playing_ = false;
    bool rewindsAtEnd_ = true;
    std::optional<int> pausedFrame_;
};

} // namespace tomelet
