/*
 * Binds the page-changing commands to the window's page list. Each command works out a target page
 * index and hands it to goTo, which ignores the page already shown. Otherwise goTo either changes
 * page at once or, when the call is the last real line of a page-enter script, posts the change
 * for after that script. Page indices run from 1 to count() - 1.
 */
#include "shell/NavigationCommands.h"

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/LenientNumber.h"
#include "engine/ScriptText.h"
#include "pages/ActionSources.h"
#include "pages/RelativePage.h"
#include "pages/TTLPageList.h"
#include "shell/TWorkForm.h"

namespace tomelet {
namespace {

// A change from the last line of an enter script waits until the script has ended, so the
// new page's scripts do not run inside the old page's.
bool changeWaitsForTheScript(const CommandCall& call) {
    const auto* run = dynamic_cast<const TActionEval*>(&call.run);
    if (!run || run->actionSource() != ActionSource::PageEnter) return false;
    const ScriptLines& lines = run->lines();
    // Lines are numbered from 1, and only lines after the current one are looked at; empty lines
    // and lines starting with '.' or ':' do not count as more script.
    for (int line = run->currentLine() + 1; line <= int(lines.size()); ++line) {
        const std::string_view text = GetLine(lines, line);
        if (!text.empty() && text.front() != '.' && text.front() != ':') return false;
    }
    return true;
}

void goTo(CommandCall& call, TWorkForm& window, int target) {
    if (target == window.pageList().PageIndex()) return;
    if (changeWaitsForTheScript(call))
        window.postPageChange(target);
    else
        window.pageDisplay().ChangePage(target, true);
}

void goRelative(CommandCall& call, TWorkForm& window, RelativePage which) {
    const TTLPageList& pages = window.pageList();
    if (const std::optional<int> target =
            relativePageTarget(which, pages.PageIndex(), pages.count() - 1))
        goTo(call, window, *target);
}

} // namespace

void bindNavigationCommands(CommandRegistry& registry, TWorkForm& window) {
    registry.bind(CommandId::GotoPage, [&window](CommandCall& call) {
        const std::string& name = call.arguments[1];
        const int target = window.pageList().indexOfName(name);
        // indexOfName gives less than 1 for a name it does not know; the error is reported and no
        // page changes.
        if (target < 1) return call.run.ReportError(PageNotFoundCode, name);
        goTo(call, window, target);
    });
    registry.bind(CommandId::GotoPageNum, [&window](CommandCall& call) {
        const double number = readLenientNumber(call.arguments[1]);
        // The negated test also rejects NaN; a number such as 2.7 passes and goes to page 2, since
        // the int conversion truncates.
        if (!(number >= 1 && number < window.pageList().count()))
            return call.run.ReportError(PageNotFoundCode, call.arguments[1]);
        goTo(call, window, int(number));
    });
    const std::pair<CommandId, RelativePage> relative[] = {
        {CommandId::GotoFirstPage, RelativePage::First},
        {CommandId::GotoLastPage, RelativePage::Last},
        {CommandId::GotoPrevPage, RelativePage::Previous},
        {CommandId::GotoNextPage, RelativePage::Next},
    };
    for (const auto& [id, which] : relative)
        registry.bind(
            id, [&window, which = which](CommandCall& call) { goRelative(call, window, which); });
    registry.bind(CommandId::ReturnToPage,
                  [&window](CommandCall&) { window.pageDisplay().ReturnToPage(); });
}

} // namespace tomelet
