#pragma once

class QKeyEvent;
class QWidget;

namespace tomelet {

class TTLPageList;

// The shortcut code a key press offers as a hot key; 0 for Enter while a multi-line edit field
// has the focus, since Enter types a line break there.
int hotKeyOf(const QKeyEvent& key);

// Offers a key's shortcut code to the objects of the current page, then, when the page shows
// the master page, to the master page's: the first visible, enabled object with that hot key
// takes it (a button is clicked, an input object gets the focus). True when one took it.
bool offerHotKey(const TTLPageList& pages, int shortcut);
// The same for the objects held by `holder` alone (a custom window's background).
bool offerHotKeyAmong(const QWidget& holder, int shortcut);

} // namespace tomelet
