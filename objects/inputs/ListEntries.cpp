/*
 * Keeps a list's item texts together with a parallel vector of selection flags that every edit
 * keeps the same length and order, plus a count of selected items kept in step with the flags.
 * Sorting, sorted adding and searching all ignore case. Each edit also maintains the width cache
 * that widest reads: insert queues the new item's start for measuring, while remove, change and
 * clear mark every width stale.
 */
#include "objects/inputs/ListEntries.h"

#include "platform/CodePage.h"

#include <numeric>

namespace tomelet {
namespace {

bool before(std::string_view first, std::string_view second) {
    return compareIgnoreCase(first, second) < 0;
}

} // namespace

void ListEntries::setSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted_) sort();
}

std::optional<std::size_t> ListEntries::add(std::string text) {
    if (full()) return std::nullopt;
    std::size_t index = texts_.size();
    if (sorted_)
        index = std::size_t(std::upper_bound(texts_.begin(), texts_.end(), text,
                                             [](const std::string& a, const std::string& b) {
                                                 return before(a, b);
                                             }) -
                            texts_.begin());
    // full() was checked above and index is at most the size, so insert succeeds here.
    insert(index, std::move(text));
    return index;
}

bool ListEntries::insert(std::size_t index, std::string text) {
    if (full() || index > texts_.size()) return false;
    texts_.insert(texts_.begin() + std::ptrdiff_t(index), std::move(text));
    // A new item starts unselected.
    selected_.insert(selected_.begin() + std::ptrdiff_t(index), 0);
    // Beyond a few thousand new items, measuring them all again costs no more.
    constexpr std::size_t MostUnmeasured = 10000;
    // Once 10000 starts are queued, all widths are marked stale instead. While they are already
    // stale nothing is queued, because widest will measure every item anyway.
    if (unmeasured_.size() >= MostUnmeasured)
        forgetWidths();
    else if (!widestStale_)
        unmeasured_.emplace_back(std::string_view(texts_[index]).substr(0, MeasuredLength));
    return true;
}

void ListEntries::remove(std::size_t index) {
    // The count is adjusted before the flag is erased so that it matches the flags. `index` must
    // be below count(); nothing checks it here.
    if (selected_[index]) --selectedCount_;
    texts_.erase(texts_.begin() + std::ptrdiff_t(index));
    selected_.erase(selected_.begin() + std::ptrdiff_t(index));
    forgetWidths();
}

void ListEntries::clear() {
    texts_.clear();
    selected_.clear();
    selectedCount_ = 0;
    forgetWidths();
}

void ListEntries::change(std::size_t index, std::string text) {
    texts_[index] = std::move(text);
    forgetWidths();
}

void ListEntries::move(std::size_t from, std::size_t to) {
    const auto shift = [from, to](auto& items) {
        // Example with [a,b,c,d]: from 1 to 3 gives [a,c,d,b], and from 3 to 1 gives [a,d,b,c]. No
        // text changes, so the widths stay valid.
        auto first = items.begin();
        if (from < to)
            std::rotate(first + std::ptrdiff_t(from), first + std::ptrdiff_t(from) + 1,
                        first + std::ptrdiff_t(to) + 1);
        else
            std::rotate(first + std::ptrdiff_t(to), first + std::ptrdiff_t(from),
                        first + std::ptrdiff_t(from) + 1);
    };
    shift(texts_);
    shift(selected_);
}

void ListEntries::sort() {
    // Sorting the indexes rather than the texts lets the selection flags be reordered the same
    // way. The stable sort keeps items that are equal without regard to case in their old order.
    std::vector<std::size_t> order(texts_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return before(texts_[a], texts_[b]); });
    std::vector<std::string> texts;
    std::vector<char> selected;
    texts.reserve(order.size());
    selected.reserve(order.size());
    for (const std::size_t index : order) {
        texts.push_back(std::move(texts_[index]));
        selected.push_back(selected_[index]);
    }
    texts_ = std::move(texts);
    selected_ = std::move(selected);
}

std::optional<std::size_t> ListEntries::find(std::string_view text, std::size_t start) const {
    for (std::size_t index = start; index < texts_.size(); ++index)
        if (equalsIgnoreCase(texts_[index], text)) return index;
    return std::nullopt;
}

void ListEntries::select(std::size_t index, bool selected) {
    // Returning when nothing changes keeps selectedCount_ exact.
    if (bool(selected_[index]) == selected) return;
    selected_[index] = selected;
    selected ? ++selectedCount_ : --selectedCount_;
}

void ListEntries::clearSelection() {
    if (selectedCount_ == 0) return;
    std::fill(selected_.begin(), selected_.end(), 0);
    selectedCount_ = 0;
}

std::optional<std::size_t> ListEntries::firstSelected() const {
    // With no selection, the count lets it answer without scanning a list that may hold up to a
    // million items.
    if (selectedCount_ == 0) return std::nullopt;
    for (std::size_t index = 0; index < selected_.size(); ++index)
        if (selected_[index]) return index;
    return std::nullopt;
}

std::vector<std::size_t> ListEntries::selectedItems() const {
    std::vector<std::size_t> items;
    for (std::size_t index = 0; selectedCount_ > 0 && index < selected_.size(); ++index)
        if (selected_[index]) items.push_back(index);
    return items;
}

} // namespace tomelet
