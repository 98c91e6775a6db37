/*
 * Turns key presses into hot key codes and hands a code to the first matching object.
 * findHotKeyTarget walks a holder's objects depth first. offerHotKey applies it to the current
 * page and then, while the master page is shown, to the master page. The object found decides
 * through takeHotKey whether it took the key.
 */
#include "objects/core/HotKeys.h"

#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"
#include "platform/qt/QtShortcuts.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tomelet {
namespace {

// Depth first through the visible and enabled objects and holders only.
TTomeletObj* findHotKeyTarget(const QWidget& holder, int shortcut) {
    for (TTomeletObj* object : directObjects(holder)) {
        // A hidden or disabled object is skipped together with every object it holds.
        if (object->isHidden() || !object->EnabledState()) continue;
        if (object->hotKey() == shortcut) return object;
        if (object->holdsObjects())
            if (TTomeletObj* found = findHotKeyTarget(*object, shortcut)) return found;
    }
    return nullptr;
}

} // namespace

int hotKeyOf(const QKeyEvent& key) {
    constexpr int EnterShortcut = 13;
    const int shortcut = shortcutOf(key);
    const QWidget* focused = QApplication::focusWidget();
    // Multi-line editors keep Enter, so it is reported as 0, which neither offer function accepts.
    if (shortcut == EnterShortcut &&
        (qobject_cast<const QTextEdit*>(focused) || qobject_cast<const QPlainTextEdit*>(focused)))
        return 0;
    return shortcut;
}

bool offerHotKeyAmong(const QWidget& holder, int shortcut) {
    TTomeletObj* target = shortcut == 0 ? nullptr : findHotKeyTarget(holder, shortcut);
    return target && target->takeHotKey();
}

bool offerHotKey(const TTLPageList& pages, int shortcut) {
    if (shortcut == 0) return false;
    const int current = pages.PageIndex();
    const TTLPage* page = pages.page(current);
    if (!page) return false;
    TTomeletObj* target = findHotKeyTarget(page->background(), shortcut);
    // The master page is searched only when the current page is not the master itself and its
    // background shows the master.
    if (!target && current > 0 && page->background().ShowMasterPage())
        target = findHotKeyTarget(pages.masterBackground(), shortcut);
    return target && target->takeHotKey();
}

} // namespace tomelet
