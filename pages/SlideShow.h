#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

class PageDisplay;
class TTLPageList;
class VariableStore;

// One slide show while it exists: the pages it shows and where it stands.
struct TSlideShowRec {
    std::vector<std::string> pageNames;
    std::size_t position = 0;
    bool loop = false;
    // Called when a running show stops; empty for none.
    std::string subroutine;
    // False while paused.
    bool running = false;
};

// The slide show: goes through its pages with scripts, one page per tick of its timer on the
// UI thread.
class SlideShow {
public:
    // Runs the publication's subroutine `label`; false when there is no such subroutine.
    using SubroutineCaller = std::function<bool(std::string_view label)>;

    static constexpr int DefaultInterval = 2000;
    static constexpr int MinimumInterval = 100;

    SlideShow(TTLPageList& pages, PageDisplay& display, VariableStore& variables);

    // Stops a show that exists, then shows the first page at once and starts the timer; when
    // the first page cannot be shown the new show is stopped again. `interval` in
    // milliseconds is raised to minimumInterval.
    void Start(std::vector<std::string> pageNames, int interval, bool loop, std::string subroutine,
               SubroutineCaller callSubroutine);
    // Pauses a running show; resumes a paused one with a tick at once.
    void Pause();
    // Ends the show; one that was running (not paused) calls its subroutine.
    void Stop();

    // None when no show exists.
    const std::optional<TSlideShowRec>& record() const { return record_; }
    bool timerActive() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }

private:
    void Tick();
    // Changes to the page at the show's position; false, with [LastError] set, when the
    // name is no page.
    bool showListedPage();

    TTLPageList& pages_;
    PageDisplay& display_;
    VariableStore& variables_;
    std::optional<TSlideShowRec> record_;
    SubroutineCaller callSubroutine_;
    // Raised whenever a show ends or starts, so that a tick whose page change ran scripts
    // that replaced the show leaves the new one alone.
    std::uint64_t generation_ = 0;
    QTimer timer_;
};

} // namespace tomelet
