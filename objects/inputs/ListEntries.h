#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The items of a list box or combo box and which of them are selected. Item texts keep the
// publication's code page; comparisons ignore case as the scripts' do.
class ListEntries {
public:
    // A list holds no more items than this: what a file of many millions of lines would add
    // beyond it is left out instead of exhausting the memory.
    static constexpr std::size_t MaximumItems = 1'000'000;

    std::size_t count() const { return texts_.size(); }
    const std::string& text(std::size_t index) const { return texts_[index]; }
    bool full() const { return texts_.size() >= MaximumItems; }

    bool sorted() const { return sorted_; }
    // Turning it on sorts the items.
    void setSorted(bool sorted);

    // Appends `text`, in its sorted place when the list is sorted; its index, or nothing
    // when the list is full.
    std::optional<std::size_t> add(std::string text);
    // Puts `text` before item `index` (0..count), sorted or not.
    bool insert(std::size_t index, std::string text);
    void remove(std::size_t index);
    void clear();
    void change(std::size_t index, std::string text);
    // Item `from` becomes item `to`.
    void move(std::size_t from, std::size_t to);
    // A stable sort without regard to case; selections stay with their items.
    void sort();
    // The first item from `start` equal to `text` without regard to case.
    std::optional<std::size_t> find(std::string_view text, std::size_t start = 0) const;

    bool selected(std::size_t index) const { return selected_[index] != 0; }
    void select(std::size_t index, bool selected);
    void clearSelection();
    std::size_t selectedCount() const { return selectedCount_; }
    // The first selected item.
    std::optional<std::size_t> firstSelected() const;
    std::vector<std::size_t> selectedItems() const;

    // Items are measured by their start only; no list shows more of an item.
    static constexpr std::size_t MeasuredLength = 2000;

    // The widest item in the units `measure` gives. Items are measured once, when they are
    // added; all again only after an item went or changed.
    template <typename Measure> int widest(const Measure& measure) {
        if (widestStale_) {
            widest_ = 0;
            for (const std::string& each : texts_)
                widest_ =
                    std::max(widest_, measure(std::string_view(each).substr(0, MeasuredLength)));
            widestStale_ = false;
        }
        for (const std::string& each : unmeasured_)
            widest_ = std::max(widest_, measure(std::string_view(each)));
        unmeasured_.clear();
        return widest_;
    }
    // Measures must be taken again (a new font, an item gone or changed).
    void forgetWidths() {
        widestStale_ = true;
        unmeasured_.clear();
    }

private:
    std::vector<std::string> texts_;
    std::vector<char> selected_;
    std::size_t selectedCount_ = 0;
    bool sorted_ = false;
    int widest_ = 0;
    bool widestStale_ = true;
    // Starts of the items added since the last measuring.
    std::vector<std::string> unmeasured_;
};

// The parts of `text` between the characters of `breaks` (CR LF counts as one break); a
// break at the very end starts no further part. `each` receives every part and returns false
// to stop.
template <typename Each>
void forEachPart(std::string_view text, std::string_view breaks, const Each& each) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(breaks, start);
        if (end == std::string_view::npos) end = text.size();
        if (!each(text.substr(start, end - start)) || end == text.size()) return;
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
}

// The lines of `text`, split at CR LF, CR and LF.
template <typename Each> void forEachLine(std::string_view text, const Each& each) {
    forEachPart(text, "\r\n", each);
}

} // namespace tomelet
