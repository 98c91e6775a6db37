#pragma once

namespace tomelet {

class TTomeletBackground;

// Makes `background` dock its anchored objects whenever it changes size or one of them moves,
// changes size, shows or hides, and docks them once now. The master page's layer, while a
// page carries it, docks with that page: its objects and the page's share one rectangle.
void keepPageAligned(TTomeletBackground& background);

} // namespace tomelet
