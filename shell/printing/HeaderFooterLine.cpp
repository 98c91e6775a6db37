/*
 * Splits a header or footer text into plain parts and field parts once, then joins them for each
 * page with that page's values. The constructor starts from one plain part, and each replaceCode
 * pass cuts the plain parts at its code, while textFor only concatenates. The "&f" pass puts the
 * file name in as a plain part and comes last, so a name containing "&p" never becomes a field.
 */
#include "shell/printing/HeaderFooterLine.h"

#include <string>

namespace tomelet {

HeaderFooterLine::HeaderFooterLine(std::string_view text, std::string_view fileName) {
    // Empty text leaves no parts, so empty() answers true.
    if (text.empty()) return;
    parts_.push_back({Field::None, std::string(text)});
    replaceCode("&p", Field::PageNumber);
    replaceCode("&n", Field::PageCount);
    replaceCode("&t", Field::Time);
    replaceCode("&d", Field::Date);
    // The name is plain text, not a field: it is the same on every page.
    replaceCode("&f", Field::None, fileName);
}

// Example: "Page &p of &n" becomes "Page ", PageNumber, " of &n", and the "&n" pass then turns the
// last part into " of " and PageCount.
void HeaderFooterLine::replaceCode(std::string_view code, Field field, std::string_view fixedText) {
    std::vector<Part> replaced;
    for (Part& part : parts_) {
        if (part.field != Field::None || part.text.find(code) == std::string::npos) {
            replaced.push_back(std::move(part));
            continue;
        }
        std::string_view rest = part.text;
        for (std::size_t found = rest.find(code); found != std::string_view::npos;
             found = rest.find(code)) {
            // A code at the very start adds no empty plain part.
            if (found > 0) replaced.push_back({Field::None, std::string(rest.substr(0, found))});
            replaced.push_back({field, std::string(fixedText)});
            rest.remove_prefix(found + code.size());
        }
        if (!rest.empty()) replaced.push_back({Field::None, std::string(rest)});
    }
    parts_ = std::move(replaced);
}

std::string HeaderFooterLine::textFor(int page, int pageCount, std::string_view time,
                                      std::string_view date) const {
    std::string line;
    for (const Part& part : parts_) {
        switch (part.field) {
        case Field::None:
            line += part.text;
            break;
        case Field::PageNumber:
            line += std::to_string(page);
            break;
        case Field::PageCount:
            line += std::to_string(pageCount);
            break;
        case Field::Time:
            line += time;
            break;
        case Field::Date:
            line += date;
            break;
        }
    }
    return line;
}

} // namespace tomelet
