#pragma once

#include "pages/PageHistory.h"
#include "pages/SlideShow.h"

#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

namespace tomelet {

class TTLPageList;
class VariableStore;

// What a page change needs of the publication window.
class PageChangeHost {
public:
    virtual ~PageChangeHost() = default;

    virtual bool shuttingDown() const = 0;
    // Runs `script` to its end as a run of action source `source` with `parameter` as its
    // name. With `navigationRefused` the page navigation commands are refused inside it.
    virtual void runPageScript(std::string_view script, std::uint8_t source,
                               std::string_view parameter, bool navigationRefused) = 0;
    // Before the container switches to a different page (the plug-ins are told).
    virtual void pageAboutToChange(int target) = 0;
    // After page `index` has been switched to and drawn: its objects are told, the
    // auto-return timer restarts.
    virtual void pageDisplayed(int index) = 0;
};

// The scripts around a page change and the order in which a page is left and entered, with
// the history and the slide show that drive page changes.
class PageDisplay {
public:
    // `pageChangeAction` and `startupAction` are the publication's PAGECHANGEACTION and
    // STARTUPACTION.
    PageDisplay(TTLPageList& pages, VariableStore& variables, PageChangeHost& host,
                std::string pageChangeAction, std::string startupAction);

    // Shows page `target` without the page-change and exit scripts; the first display also
    // runs the start-up script, and every display the target's enter script. Ignored for an
    // invalid index.
    void DisplayPage(int target);
    // The normal page change: with `withScripts`, PAGECHANGEACTION may redirect or cancel it
    // through [PageChangeName], and the current page's exit script runs first.
    void ChangePage(int target, bool withScripts);
    // Back to the page the history names last; false when the history is empty.
    bool ReturnToPage();
    // Repaints the displayed page after its look changed.
    void RefreshPage();

    bool startupActionDone() const { return startupActionDone_; }
    const PageHistory& history() const { return history_; }
    SlideShow& slideShow() { return slideShow_; }

private:
    // From `before` to the displayed page with its effect, inside the page area.
    void playPageTransition(const QImage& before, int direction);

    TTLPageList& pages_;
    VariableStore& variables_;
    PageChangeHost& host_;
    std::string pageChangeAction_;
    std::string startupAction_;
    bool startupActionDone_ = false;
    PageHistory history_;
    SlideShow slideShow_;
};

} // namespace tomelet
