/*
 * Gives a shortcut code to the first visible, enabled object on the current page whose hot key
 * matches, and tries the master page after that. The search goes depth first in the order
 * directObjects gives. A hidden or disabled object is skipped together with everything it holds.
 */
#include "objects/HotKeys.h"

#include "objects/ObjectTree.h"
#include "objects/TTomeletObj.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

namespace tomelet {
namespace {

// Depth first through the visible and enabled objects and holders only.
TTomeletObj* findHotKeyTarget(const QWidget& holder, int shortcut) {
    for (TTomeletObj* object : directObjects(holder)) {
        if (object->isHidden() || !object->EnabledState()) continue;
        // The match is tested before descending, so a holder with the key wins over the objects
        // inside it.
        if (object->hotKey() == shortcut) return object;
        if (object->holdsObjects())
            if (TTomeletObj* found = findHotKeyTarget(*object, shortcut)) return found;
    }
    return nullptr;
}

} // namespace

bool offerHotKey(const TTLPageList& pages, int shortcut) {
    // Zero means no shortcut and matches nothing.
    if (shortcut == 0) return false;
    const int current = pages.PageIndex();
    const TTLPage* page = pages.page(current);
    if (!page) return false;
    TTomeletObj* target = findHotKeyTarget(page->background(), shortcut);
    // The master page is tried only for pages after the first, and only when the page's background
    // shows it.
    if (!target && current > 0 && page->background().ShowMasterPage())
        target = findHotKeyTarget(pages.masterBackground(), shortcut);
    // Only the first match is asked: if its takeHotKey refuses, the key is reported as not taken,
    // and no other object is tried.
    return target && target->takeHotKey();
}

} // namespace tomelet
