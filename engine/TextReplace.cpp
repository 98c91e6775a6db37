#include "engine/TextReplace.h"

#include "platform/CodePage.h"

namespace tomelet {

std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       bool respectCase) {
    if (find.empty()) return std::string(text);
    // Case changes keep every byte in place, so positions found in the upper-case forms
    // are positions in the text.
    std::string foldedText;
    std::string foldedFind;
    std::string_view searched = text;
    std::string_view sought = find;
    if (!respectCase) {
        foldedText = upper(text);
        foldedFind = upper(find);
        searched = foldedText;
        sought = foldedFind;
    }
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t place = searched.find(sought); place != std::string_view::npos;
         place = searched.find(sought, copied)) {
        result.append(text.substr(copied, place - copied));
        result.append(replacement);
        copied = place + find.size();
    }
    result.append(text.substr(copied));
    return result;
}

} // namespace tomelet
