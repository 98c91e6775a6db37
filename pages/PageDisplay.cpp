/*
 * Runs a page switch in order: the page-change script, which may redirect or cancel it, the exit
 * script of the page left, the switch itself under a busy cursor and a cartoon pause with an
 * optional transition, then the start-up script once and the enter script. PageDisplay also
 * records the pages left in a history that ReturnToPage walks back with recording switched off.
 * The page list's OnPageChange hook applies the master page on each switch.
 */
#include "pages/PageDisplay.h"

#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "pages/ActionSources.h"
#include "pages/CartoonPause.h"
#include "pages/ScreenTransition.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

#include <QGuiApplication>

namespace tomelet {
namespace {

constexpr const char* PageChangeName = "PageChangeName";

// The busy cursor for the time of a page display, also when a script throws.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

PageDisplay::PageDisplay(TTLPageList& pages, VariableStore& variables, PageChangeHost& host,
                         std::string pageChangeAction, std::string startupAction)
    : pages_(pages), variables_(variables), host_(host),
      pageChangeAction_(std::move(pageChangeAction)), startupAction_(std::move(startupAction)),
      slideShow_(pages, *this, variables) {
    pages_.OnPageChange = [this](int target) { pages_.applyMasterPage(target); };
}

void PageDisplay::DisplayPage(int target) {
    if (!pages_.validIndex(target)) return;
    const int current = pages_.PageIndex();
    // The host hears only of real changes; showing the current page again does not tell it.
    if (target != current) host_.pageAboutToChange(target);
    {
        BusyCursor busy;
        // The cursor and the pause end at this block's closing brace, before pageDisplayed and the
        // scripts run.
        const CartoonPause cartoonsHold;
        // A transition needs a page shown before, a real change, a visible list with a non-empty
        // area and an effect on the target's background; otherwise the page simply switches.
        const bool animated = pages_.validIndex(current) && target != current &&
                              pages_.isVisible() && !pages_.pageArea().isEmpty() &&
                              !pages_.page(target)->background().Effect().empty();
        // The transition starts from what the user saw.
        const QImage before = animated ? renderShownArea(pages_, pages_.pageArea()) : QImage();
        // The page being left is recorded before the index changes; an invalid current index
        // records nothing.
        if (pages_.validIndex(current)) history_.append(current);
        pages_.setPageIndex(target);
        // Direction is target minus current, so a move to a later page is positive.
        if (animated) playPageTransition(before, target - current);
        pages_.update();
    }
    host_.pageDisplayed(target);

    // The flag is set before the script runs, so a page change made by the start-up script does
    // not start it again.
    if (!startupAction_.empty() && !startupActionDone_) {
        startupActionDone_ = true;
        host_.runPageScript(startupAction_, ActionSource::Startup, {}, false);
    }
    // The start-up script may have changed the page already.
    if (pages_.PageIndex() == target) {
        const TTLPage& shown = *pages_.page(target);
        const std::string enterAction = shown.background().EnterAction();
        if (!enterAction.empty())
            host_.runPageScript(enterAction, ActionSource::PageEnter, shown.name(), false);
    }
}

void PageDisplay::ChangePage(int target, bool withScripts) {
    if (withScripts && !pageChangeAction_.empty() && !host_.shuttingDown()) {
        const TTLPage* requested = pages_.page(target);
        // An unknown target passes an empty name to the script.
        variables_.SetVariable(PageChangeName, requested ? requested->name() : std::string());
        host_.runPageScript(pageChangeAction_, ActionSource::PageChange, {}, true);
        const std::string redirected = variables_.LookupVariable(PageChangeName);
        variables_.SetVariable(PageChangeName, "");
        // The script cancels by clearing the variable; a name it leaves becomes the new target,
        // and an index below 1 from indexOfName counts as a missing page.
        if (redirected.empty()) return;
        target = pages_.indexOfName(redirected);
        if (target < 1) {
            variables_.SetLastError(GetMessageText(MessageId::PageDoesNotExist));
            return;
        }
    }
    if (!pages_.validIndex(target)) return;
    if (withScripts) {
        if (const TTLPage* current = pages_.page(pages_.PageIndex())) {
            const std::string exitAction = current->background().ExitAction();
            // The exit script runs with navigation refused, so it cannot start another page change
            // in the middle of this one.
            if (!exitAction.empty())
                host_.runPageScript(exitAction, ActionSource::PageExit, current->name(), true);
        }
    }
    DisplayPage(target);
}

bool PageDisplay::ReturnToPage() {
    const std::optional<int> last = history_.last();
    if (!last) return false;
    history_.setSwitchedOn(false);
    // Going back uses the full change with scripts, so the page-change script may still redirect
    // it; the entry is removed only if the page reached is the recorded one.
    if (*last != pages_.PageIndex()) ChangePage(*last, true);
    if (pages_.PageIndex() == *last) history_.removeLast();
    history_.setSwitchedOn(true);
    return true;
}

void PageDisplay::playPageTransition(const QImage& before, int direction) {
    const TTomeletBackground& shown = pages_.page(pages_.PageIndex())->background();
    const QRect& area = pages_.pageArea();
    playTransitionOnScreen(
        pages_, area, before,
        {shown.Effect(), shown.EffectOptions(), direction, {}, renderShownArea(pages_, area), {}});
}

void PageDisplay::RefreshPage() {
    if (TTLPage* shown = pages_.page(pages_.PageIndex())) shown->update();
}

} // namespace tomelet
