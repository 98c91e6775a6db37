/*
 * Keeps a bounded list of page indexes; when it is full the oldest entry is dropped, so the newest
 * 25 remain.
 */
#include "pages/PageHistory.h"

namespace tomelet {

void PageHistory::append(int pageIndex) {
    if (!switchedOn_) return;
    if (entries_.size() >= Capacity) entries_.erase(entries_.begin());
    entries_.push_back(pageIndex);
}

std::optional<int> PageHistory::last() const {
    if (entries_.empty()) return std::nullopt;
    return entries_.back();
}

void PageHistory::removeLast() {
    if (!entries_.empty()) entries_.pop_back();
}

} // namespace tomelet
