#include "pages/RelativePage.h"

namespace tomelet {

std::optional<int> relativePageTarget(RelativePage which, int current, int lastPage) {
    int target = 0;
    switch (which) {
    case RelativePage::first:
        target = 1;
        break;
    case RelativePage::last:
        target = lastPage;
        break;
    case RelativePage::previous:
        target = current - 1;
        break;
    case RelativePage::next:
        target = current + 1;
        break;
    }
    if (target == current || target < 1 || target > lastPage) return std::nullopt;
    return target;
}

} // namespace tomelet
