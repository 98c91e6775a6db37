#pragma once

#include <optional>

namespace tomelet {

enum class RelativePage { First, Last, Previous, Next };

// Where GotoFirstPage, GotoLastPage, GotoPrevPage and GotoNextPage (and the page keys) go
// from page `current` of pages 1..`lastPage`: none when that is the current page, the
// master page or beyond the last page.
std::optional<int> relativePageTarget(RelativePage which, int current, int lastPage);

} // namespace tomelet
