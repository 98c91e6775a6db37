#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// A header or footer line of a printed text file: text with fields that take each page's
// values. "&p" is the page number, "&n" the number of pages, "&t" the time, "&d" the date
// and "&f" the printed file's name, replaced in that order, so the text that one code puts
// in is never read as another code.
class HeaderFooterLine {
public:
    enum class Field { None, PageNumber, PageCount, Time, Date };

    HeaderFooterLine() = default;
    // `fileName` is the file's name without its folder.
    HeaderFooterLine(std::string_view text, std::string_view fileName);

    bool empty() const { return parts_.empty(); }
    // The line as page `page` of `pageCount` shows it, printed at `time` on `date`.
    std::string textFor(int page, int pageCount, std::string_view time,
                        std::string_view date) const;

private:
    struct Part {
        Field field = Field::None;
        std::string text;
    };
    void replaceCode(std::string_view code, Field field, std::string_view fixedText = {});

    std::vector<Part> parts_;
};

} // namespace tomelet
