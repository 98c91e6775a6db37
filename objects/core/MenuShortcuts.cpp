/*
 * Tells whether a window's menu bars already claim a key combination. It searches every menu bar
 * below the window and, recursively, the menus under their items.
 */
#include "objects/core/MenuShortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace tomelet {
namespace {

bool actionsHaveShortcut(const QList<QAction*>& actions, const QKeySequence& pressed) {
    for (const QAction* action : actions) {
        // A disabled item is skipped along with its whole submenu.
        if (!action->isEnabled()) continue;
        if (action->shortcuts().contains(pressed)) return true;
        if (const QMenu* menu = action->menu();
            menu && actionsHaveShortcut(menu->actions(), pressed))
            return true;
    }
    return false;
}

} // namespace

bool menuHasShortcut(const QWidget& window, const QKeyEvent& key) {
    const QKeySequence pressed(key.keyCombination());
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        if (actionsHaveShortcut(bar->actions(), pressed)) return true;
    return false;
}

} // namespace tomelet
