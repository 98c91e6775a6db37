/*
 * Splits a comma-separated menu path into steps: each element of digits becomes a position, and
 * any other becomes a caption converted to UTF-8 and keyed by menuCaptionKey.
 */
#include "services/programs/MenuPath.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>

namespace tomelet {

std::vector<MenuStep> parseMenuPath(std::string_view path) {
    std::vector<MenuStep> steps;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(',', start), path.size());
        const std::string_view element = path.substr(start, end - start);
        // Keeping to fewer than ten digits keeps stoi within int. Longer runs, and the empty
        // elements left by ",," or a trailing comma, become captions.
        const bool digits = !element.empty() && element.size() < 10 &&
                            std::all_of(element.begin(), element.end(), [](char c) {
                                return std::isdigit(static_cast<unsigned char>(c)) != 0;
                            });
        if (digits)
            steps.push_back({std::stoi(std::string(element)), {}});
        else
            steps.push_back({0, menuCaptionKey(toUtf8(element))});
        start = end + 1;
    }
    return steps;
}

} // namespace tomelet
