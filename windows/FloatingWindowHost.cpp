/*
 * Maps the page area's corner from the page list's own coordinates to the screen.
 */
#include "windows/FloatingWindowHost.h"

#include "pages/TTLPageList.h"

namespace tomelet {

QPoint pageScreenOrigin(const TTLPageList& pages) {
    return pages.mapToGlobal(pages.pageArea().topLeft());
}

} // namespace tomelet
