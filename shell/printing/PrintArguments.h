#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The pages a page print names: the current one, pages 1 to the last, or pages by title in
// the order given.
struct PageSelection {
    enum class Kind { Current, All, Titles };
    Kind kind = Kind::Current;
    std::vector<std::string> titles;
};

// Empty or "Current" the current page, "All" every page, otherwise titles separated by "|"
// (words without case).
PageSelection parsePageSelection(std::string_view pages);

// A picture's print scale written as a number with anything around it ("50 %"): every
// character but digits and "-" removed, the rest read as an integer; 0 when it does not read.
int printPercent(std::string_view scale);

} // namespace tomelet
