#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace tomelet {

// The pages left behind, newest last, for ReturnToPage.
class PageHistory {
public:
    static constexpr std::size_t Capacity = 25;

    // Nothing while switched off (ReturnToPage going back does not record its own steps).
    void append(int pageIndex);
    std::optional<int> last() const;
    void removeLast();
    bool empty() const { return entries_.empty(); }
    const std::vector<int>& entries() const { return entries_; }

    bool switchedOn() const { return switchedOn_; }
    void setSwitchedOn(bool on) { switchedOn_ = on; }

private:
    std::vector<int> entries_;
    bool switchedOn_ = true;
};

} // namespace tomelet
