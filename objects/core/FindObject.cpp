/*
 * Resolves object names to references and answers questions about where a found object lives.
 * FindObject searches the window backgrounds, then the current page, then every other page. It
 * reports the holder and page index together with the object. isOnShownPage and
 * windowOfWholeContent then judge a reference by that holder and index.
 */
#include "objects/core/FindObject.h"

#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"

namespace tomelet {
namespace {

TTomeletObj* findNamed(const QWidget& holder, std::string_view name) {
    return findInTree(
        holder, [name](TTomeletObj& object) { return equalsIgnoreCase(object.name(), name); });
}

} // namespace

ObjectReference FindObject(const TTLPageList& pages, const std::vector<QWidget*>& windowBackgrounds,
                           std::string_view name) {
    for (QWidget* background : windowBackgrounds)
        if (TTomeletObj* found = findNamed(*background, name)) return {found, background, -1};
    const int current = pages.PageIndex();
    const auto searchPage = [&](int index) -> ObjectReference {
        TTomeletBackground& background = pages.page(index)->background();
        if (TTomeletObj* found = findNamed(background, name)) return {found, &background, index};
        return {};
    };
    if (pages.validIndex(current))
        if (ObjectReference found = searchPage(current)) return found;
    for (int index = 0; index < pages.count(); ++index)
        if (index != current)
            if (ObjectReference found = searchPage(index)) return found;
    return {};
}

bool isOnShownPage(const TTLPageList& pages, const ObjectReference& reference) {
    // Window objects and objects of the current page are on show. An object on any other page
    // except 0 is not.
    if (reference.pageIndex == -1 || reference.pageIndex == pages.PageIndex()) return true;
    if (reference.pageIndex != 0) return false;
    // Page 0 is on show only while a later page is current and that page's background shows the
    // master page. When page 0 itself is current, the first test has already returned true.
    const TTLPage* current = pages.page(pages.PageIndex());
    return current && pages.PageIndex() > 0 && current->background().ShowMasterPage();
}

QWidget* windowOfWholeContent(const ObjectReference& reference) {
    // Only a window object held directly by its background qualifies, and the window is that
    // background's parent.
    if (!reference || reference.pageIndex != -1 ||
        reference.object->parentWidget() != reference.holder)
        return nullptr;
    return reference.holder->parentWidget();
}

} // namespace tomelet
