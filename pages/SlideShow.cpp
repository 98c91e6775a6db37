/*
 * Runs a slide show off a QTimer. Start shows the first listed page at once and arms the timer,
 * and each Tick advances the position and shows the next page. Stop clears the record and may call
 * the show's end subroutine. Page changes can run scripts that re-enter Start or Stop, so
 * generation_ changes on every start and stop and is compared after each page change before the
 * timer is touched.
 */
#include "pages/SlideShow.h"

#include "engine/ScriptErrors.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "pages/PageDisplay.h"
#include "pages/TTLPageList.h"

#include <algorithm>

namespace tomelet {
SlideShow::SlideShow(TTLPageList& pages, PageDisplay& display, VariableStore& variables)
    : pages_(pages), display_(display), variables_(variables) {
    // The timer is also the connection's context object, so the connection ends with the timer.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
}

void SlideShow::Start(std::vector<std::string> pageNames, int interval, bool loop,
                      std::string subroutine, SubroutineCaller callSubroutine) {
    Stop();
    record_ = TSlideShowRec{std::move(pageNames), 0, loop, std::move(subroutine), false};
    callSubroutine_ = std::move(callSubroutine);
    timer_.setInterval(std::max(interval, MinimumInterval));
    const std::uint64_t generation = ++generation_;
    const bool shown = showListedPage();
    // The page's scripts may have stopped or replaced the show meanwhile.
    if (generation != generation_) return;
    if (!shown) return Stop();
    record_->running = true;
    timer_.start();
}

void SlideShow::Pause() {
    if (!record_) return;
    if (record_->running) {
        timer_.stop();
        record_->running = false;
        return;
    }
    record_->running = true;
    // Resuming advances to the next page at once instead of waiting a full interval.
    Tick();
}

void SlideShow::Stop() {
    timer_.stop();
    if (!record_) return;
    const bool wasRunning = record_->running;
    // The subroutine and its caller are moved out and the record reset before the call, so a
    // subroutine that starts a new show is not undone afterwards by this Stop.
    const std::string subroutine = std::move(record_->subroutine);
    const SubroutineCaller callSubroutine = std::move(callSubroutine_);
    record_.reset();
    callSubroutine_ = {};
    ++generation_;
    if (wasRunning && !subroutine.empty() && callSubroutine && !callSubroutine(subroutine))
        variables_.SetLastError(GetMessageText(MessageId::SubroutineDoesNotExist));
}

void SlideShow::Tick() {
    // Stopped at once and restarted only after the next page is shown, so the interval counts from
    // the page change and slow page changes queue no further ticks.
    timer_.stop();
    if (!record_) return;
    // For example, with three pages at position 2 the increment gives 3: a looping show wraps to
    // 0, and any other stops.
    if (++record_->position >= record_->pageNames.size()) {
        if (!record_->loop) return Stop();
        record_->position = 0;
    }
    const std::uint64_t generation = generation_;
    // A missing page halts the show where it is: the timer is not started again.
    if (showListedPage() && generation == generation_ && record_->running) timer_.start();
}

bool SlideShow::showListedPage() {
    if (record_->position >= record_->pageNames.size()) return false;
    const std::string name = record_->pageNames[record_->position];
    const int target = pages_.indexOfName(name);
    // indexOfName gives -1 for an unknown name; index 0, the master page, is rejected as well.
    if (target < 1) {
        variables_.SetLastError(ErrorMessage(PageNotFoundCode, name));
        return false;
    }
    // A page already on screen counts as shown without a page change.
    if (target != pages_.PageIndex()) display_.ChangePage(target, true);
    return true;
}

} // namespace tomelet
