#pragma once

namespace tomelet {

class TTLPageList;

// Offers a key's shortcut code to the objects of the current page, then, when the page shows
// the master page, to the master page's: the first visible, enabled object with that hot key
// takes it (a button is clicked, an input object gets the focus). True when one took it.
bool offerHotKey(const TTLPageList& pages, int shortcut);

} // namespace tomelet
