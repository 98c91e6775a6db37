#pragma once

class QKeyEvent;
class QWidget;

namespace tomelet {

// Whether an enabled item of a menu bar of `window`, or of one of its menus, has the key
// combination of `key` as its shortcut.
bool menuHasShortcut(const QWidget& window, const QKeyEvent& key);

} // namespace tomelet
