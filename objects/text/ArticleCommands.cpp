/*
 * Carries out the ArticleJumpTo command. For a linked chain, it asks for the box holding the
 * bookmark, finds that box's page by matching its holder against each page background, and shows
 * the page or activates the window. For a plain article, it uses the page index already found. The
 * bookmark jump comes last, after the page is shown.
 */
#include "objects/text/ArticleCommands.h"

#include "engine/CommandCall.h"
#include "objects/core/FindObject.h"
#include "objects/core/ObjectCommands.h"
#include "objects/text/TTomeletArticle.h"
#include "objects/text/TTomeletLinkedArticle.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

namespace tomelet {
namespace {

// The page whose background holds `object`, or -1 (a window's object).
int pageIndexOf(const TTomeletObj& object, const TTLPageList& pages) {
    QWidget* holder = nullptr;
    // The holder filled in here is compared by address with each page's background widget.
    object.PageOrigin(&holder);
    for (int index = 0; index < pages.count(); ++index)
        if (&pages.page(index)->background() == holder) return index;
    return -1;
}

void showPage(int pageIndex, const QWidget& object, const ObjectPlaces& places) {
    if (pageIndex < 0) {
        // With no page, the object lives in a window, and that window is brought forward instead.
        object.window()->activateWindow();
        return;
    }
    // Index 0 and the current page cause no change, and neither does a missing changePage.
    if (pageIndex >= 1 && pageIndex != places.pages.PageIndex() && places.changePage)
        places.changePage(pageIndex);
}

} // namespace

void articleJumpTo(CommandCall& call, const ObjectReference& found, const ObjectPlaces& places) {
    // The bookmark is the third argument of the call.
    const std::string& bookmark = call.arguments[2];
    if (auto* linked = dynamic_cast<TTomeletLinkedArticle*>(found.object)) {
        TTomeletLinkedArticle* box = linked->boxWithBookmark(bookmark);
        if (!box) return;
        showPage(pageIndexOf(*box, places.pages), *box, places);
        box->jumpToBookmark(bookmark);
        return;
    }
    auto* article = dynamic_cast<TTomeletArticle*>(found.object);
    if (!article) return;
    if (found.pageIndex >= 1) showPage(found.pageIndex, *article, places);
    article->jumpToBookmark(bookmark);
}

} // namespace tomelet
