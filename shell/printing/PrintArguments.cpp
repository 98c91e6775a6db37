/*
 * Reads the page and scale arguments of the print commands into values.
 */
#include "shell/printing/PrintArguments.h"

#include "platform/CodePage.h"

#include <charconv>

namespace tomelet {

PageSelection parsePageSelection(std::string_view pages) {
    if (pages.empty() || equalsIgnoreCase(pages, "Current")) return {};
    if (equalsIgnoreCase(pages, "All")) return {PageSelection::Kind::All, {}};
    PageSelection selection{PageSelection::Kind::Titles, {}};
    for (std::size_t start = 0;;) {
        const std::size_t bar = pages.find('|', start);
        // For the last title bar is npos, and substr clamps the overflowing length to the rest, so
        // "A||B|" gives "A", "", "B" and "".
        selection.titles.emplace_back(pages.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return selection;
}

int printPercent(std::string_view scale) {
    std::string kept;
    for (const char each : scale)
        if ((each >= '0' && each <= '9') || each == '-') kept += each;
    int value = 0;
    const char* end = kept.data() + kept.size();
    const auto [stop, error] = std::from_chars(kept.data(), end, value);
    // "1-2" keeps all three characters, and from_chars stops at the "-", so the result is 0.
    return error == std::errc() && stop == end ? value : 0;
}

} // namespace tomelet
