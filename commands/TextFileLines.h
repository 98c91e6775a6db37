#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// A text file as lines that remember their own line end, so that a rewrite of one line gives
// back every other byte of the file as it was. A line ends at CR LF, a lone LF or a lone CR;
// a break at the very end starts no further line, so "a\r\n" is one line and "" none. Only
// the last line may have no line end.
class TextFileLines {
public:
    struct Line {
        std::string text;
        std::string ending;
    };

    static TextFileLines parse(std::string_view bytes);

    std::size_t count() const { return lines_.size(); }
    const std::string& text(std::size_t number) const { return lines_[number - 1].text; }

    // Adds empty lines until there are at least `count`.
    void padTo(std::size_t count);
    // Line `number` (1-based, within count()) gets `text`; its line end stays (but see
    // keepApart).
    void replace(std::size_t number, std::string_view text);
    // Puts an empty line before line `number` (1-based, within count()).
    void insertEmpty(std::size_t number);
    // Removes line `number` (within count()); the file's last line end stays as it was.
    void remove(std::size_t number);

    std::string join() const;

private:
    // The line before a new one needs a line end of its own.
    void endLastLine();
    // A lone CR followed by an empty line that ends in LF would read back as one CR LF, and a
    // line would vanish; that empty line (0-based `index`) ends in CR LF instead.
    void keepApart(std::size_t index);

    std::vector<Line> lines_;
};

} // namespace tomelet
