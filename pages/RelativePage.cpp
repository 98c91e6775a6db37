/*
 * Computes where a relative jump lands, refusing any jump that stays on the current page or leaves
 * pages 1..lastPage.
 */
#include "pages/RelativePage.h"

namespace tomelet {

std::optional<int> relativePageTarget(RelativePage which, int current, int lastPage) {
    int target = 0;
    switch (which) {
    case RelativePage::First:
        target = 1;
        break;
    case RelativePage::Last:
        target = lastPage;
        break;
    case RelativePage::Previous:
        target = current - 1;
        break;
    case RelativePage::Next:
        target = current + 1;
        break;
    }
    // Page 0 is excluded; for example, Previous from page 1 gives 0, so the result is none.
    if (target == current || target < 1 || target > lastPage) return std::nullopt;
    return target;
}

} // namespace tomelet
