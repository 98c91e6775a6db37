#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// One element of a menu path a publication names: a 1-based position among the items of a
// menu, or a caption.
struct MenuStep {
    int position = 0;
    // UTF-8, as menu captions are compared (menuCaptionKey).
    std::string caption;

    bool operator==(const MenuStep&) const = default;
};

// The elements of a path written "File,Save As..." (code-page text): an element of digits only
// is a position, any other a caption.
std::vector<MenuStep> parseMenuPath(std::string_view path);

// A menu caption (UTF-8) as captions compare: without "&" marks, "..." or "…", and everything
// from a tab on, in lower case. Both the publication's caption and the program's go through it
// (the latter in the menu module, hence inline).
inline std::string menuCaptionKey(std::string_view caption) {
    std::string key(caption.substr(0, caption.find('\t')));
    for (const std::string_view mark : {"&", "...", "\xE2\x80\xA6"})
        for (std::size_t at = key.find(mark); at != std::string::npos; at = key.find(mark, at))
            key.erase(at, mark.size());
    // Letters beyond ASCII are compared as they are: menus name their items in one language.
    for (char& c : key)
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace tomelet
