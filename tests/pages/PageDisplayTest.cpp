/*
 * Drives PageDisplay through startup, page changes, redirects, cancels and history, and checks
 * each outcome against a log of host callbacks. RecordingHost turns every callback into a line of
 * text. Its effects map lets a script call back into the display while that script is still
 * running, which is how the startup and change scripts steer navigation here. The fixture adds
 * numbered pages that carry enter and exit scripts, then builds the display over the fixture's
 * page list, a VariableStore and the host. A test sets the start index on the page list before
 * calling DisplayPage.
 */
#include "pages/PageDisplay.h"

#include "engine/VariableStore.h"
#include "pages/ActionSources.h"
#include "tests/support/PageFixture.h"

#include <functional>
#include <map>

namespace tomelet {
namespace {

// Records every script the page change starts; a script's effect is a function by its text.
class RecordingHost final : public PageChangeHost {
public:
    // Reports the closing field, which a test sets to see how page changes behave while the host
    // shuts down.
    bool shuttingDown() const override { return closing; }
    // Logs each call as "script (source, parameter)" and adds ", refused" when navigationRefused
    // is set, so "exit 1 (51, Page1, refused)" is Page1's exit script run with the flag on.
    void runPageScript(std::string_view script, std::uint8_t source, std::string_view parameter,
                       bool navigationRefused) override {
        log.push_back(std::string(script) + " (" + std::to_string(source) + ", " +
                      std::string(parameter) + (navigationRefused ? ", refused)" : ")"));
        // The lookup uses the exact script text. A matching effect runs inside the host call, so
        // any ChangePage it makes happens before the display's own call returns.
        if (const auto effect = effects.find(std::string(script)); effect != effects.end())
            effect->second();
    }
    void pageAboutToChange(int target) override {
        log.push_back("about to change to " + std::to_string(target));
    }
    void pageDisplayed(int index) override { log.push_back("displayed " + std::to_string(index)); }

    bool closing = false;
    std::vector<std::string> log;
    // Keyed by script text; only scripts that have an entry do anything beyond being logged.
    std::map<std::string, std::function<void()>> effects;
};

class PageDisplayTest : public testing::PageFixture {
protected:
    // Numbering starts at 1, so page N gets the scripts "enter N" and "exit N" and, as the
    // expected logs show, the name PageN at index N.
    void addPages(int count) {
        for (int number = 1; number <= count; ++number) {
            PageBackground definition;
            definition.enterAction = "enter " + std::to_string(number);
            definition.exitAction = "exit " + std::to_string(number);
            addPage("Page" + std::to_string(number)).applyDefinition(definition);
        }
    }

    // An empty string leaves out the page-change or startup script, and the expected logs show
    // that no such script runs then. Each call replaces the previous display.
    PageDisplay& display(std::string pageChangeAction = {}, std::string startupAction = {}) {
        display_ = std::make_unique<PageDisplay>(
            *pages_, variables_, host_, std::move(pageChangeAction), std::move(startupAction));
        return *display_;
    }

    VariableStore variables_;
    RecordingHost host_;
    std::unique_ptr<PageDisplay> display_;
};

// The startup script runs once, after the "displayed" notice and before the start page's enter
// script. The later change runs the old page's exit script with the refused flag before the
// about-to-change notice, and startup does not run again.
TEST_F(PageDisplayTest, StartRunsTheStartupScriptOnceThenTheEnterScript) {
    addPages(2);
    PageDisplay& pages = display({}, "startup");
    // Setting the index directly on the page list logs nothing; only calls made through the
    // display reach the host.
    pages_->setPageIndex(1);
    pages.DisplayPage(1);
    pages.ChangePage(2, true);
    EXPECT_EQ(host_.log,
              (std::vector<std::string>{"displayed 1", "startup (52, )", "enter 1 (50, Page1)",
                                        "exit 1 (51, Page1, refused)", "about to change to 2",
                                        "displayed 2", "enter 2 (50, Page2)"}));
    EXPECT_TRUE(pages.startupActionDone());
    EXPECT_EQ(pages_->PageIndex(), 2);
}

// Here the startup script itself moves to page 2. By the time it returns, the start page is no
// longer shown, so "enter 1" never runs and page 2's exit, change and enter sequence appears
// instead.
TEST_F(PageDisplayTest, StartupScriptThatChangesPageSkipsTheStartPagesEnterScript) {
    addPages(2);
    PageDisplay& pages = display({}, "startup");
    host_.effects["startup"] = [&] { pages.ChangePage(2, true); };
    pages_->setPageIndex(1);
    pages.DisplayPage(1);
    EXPECT_EQ(host_.log, (std::vector<std::string>{
                             "displayed 1", "startup (52, )", "exit 1 (51, Page1, refused)",
                             "about to change to 2", "displayed 2", "enter 2 (50, Page2)"}));
}

TEST_F(PageDisplayTest, PageChangeScriptSeesTheTargetAndMayRedirectOrCancel) {
    addPages(3);
    PageDisplay& pages = display("change");
    pages_->setPageIndex(1);
    std::string seen;
    std::string answer;
    // The change script sees the target's name in PageChangeName and writes back the current
    // answer, which decides the page that is actually shown.
    host_.effects["change"] = [&] {
        seen = variables_.LookupVariable("PageChangeName");
        variables_.SetVariable("PageChangeName", answer);
    };

    answer = "page3";
    // "page3" differs in case from Page3 yet still redirects there, and the variable is cleared to
    // empty after the change.
    pages.ChangePage(2, true);
    EXPECT_EQ(seen, "Page2");
    EXPECT_EQ(pages_->PageIndex(), 3);
    EXPECT_EQ(variables_.LookupVariable("PageChangeName"), "");

    answer = "";
    host_.log.clear();
    // An empty answer cancels the change. The page stays at 3, and the log holds only the change
    // script, run with an empty parameter and the refused flag, with no exit or enter script.
    pages.ChangePage(1, true);
    EXPECT_EQ(pages_->PageIndex(), 3);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"change (56, , refused)"}));

    answer = "Nowhere";
    // A name that matches no page also leaves the page as it was, and LastError is set.
    pages.ChangePage(1, true);
    EXPECT_EQ(pages_->PageIndex(), 3);
    EXPECT_EQ(variables_.LookupVariable("LastError"), "This page does not exist.");

    // Without scripts neither the change script nor the exit script runs.
    host_.log.clear();
    pages.ChangePage(1, false);
    EXPECT_EQ(pages_->PageIndex(), 1);
    EXPECT_EQ(host_.log, (std::vector<std::string>{"about to change to 1", "displayed 1",
                                                   "enter 1 (50, Page1)"}));
}

// With closing set, the change to page 2 still happens. Targets past the last page or below zero
// are then ignored completely: no callback and no index change.
TEST_F(PageDisplayTest, NoChangeScriptWhileShuttingDownAndInvalidTargetsDoNothing) {
    addPages(2);
    PageDisplay& pages = display("change");
    pages_->setPageIndex(1);
    host_.closing = true;
    pages.ChangePage(2, true);
    EXPECT_EQ(pages_->PageIndex(), 2);
    host_.log.clear();
    pages.ChangePage(9, false);
    pages.DisplayPage(-1);
    EXPECT_TRUE(host_.log.empty());
    EXPECT_EQ(pages_->PageIndex(), 2);
}

TEST_F(PageDisplayTest, ReturnToPageWalksTheHistoryBack) {
    addPages(3);
    PageDisplay& pages = display();
    pages_->setPageIndex(1);
    pages.DisplayPage(1);
    pages.ChangePage(2, true);
    pages.ChangePage(3, true);
    // Each return steps one page back along the pages left, from 3 to 2 and then to 1, and reports
    // success.
    ASSERT_TRUE(pages.ReturnToPage());
    EXPECT_EQ(pages_->PageIndex(), 2);
    ASSERT_TRUE(pages.ReturnToPage());
    EXPECT_EQ(pages_->PageIndex(), 1);
}

// Forty changes alternate between pages 2 and 1, and the history keeps only Capacity entries. The
// last step, 39, goes from 2 to 1, and the newest entry is 2, the page that was left.
TEST_F(PageDisplayTest, HistoryKeepsTheTwentyFiveMostRecentPages) {
    addPages(2);
    PageDisplay& pages = display();
    pages_->setPageIndex(1);
    for (int step = 0; step < 40; ++step)
        pages.ChangePage(step % 2 == 0 ? 2 : 1, false);
    EXPECT_EQ(pages.history().entries().size(), PageHistory::Capacity);
    EXPECT_EQ(pages.history().entries().back(), 2);
}

// No page was ever displayed, so there is nothing to return to and the call reports false.
TEST_F(PageDisplayTest, ReturnToPageWithoutHistoryDoesNothing) {
    addPages(1);
    PageDisplay& pages = display();
    EXPECT_FALSE(pages.ReturnToPage());
}

} // namespace
} // namespace tomelet
