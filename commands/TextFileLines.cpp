#include "commands/TextFileLines.h"

namespace tomelet {

namespace {

constexpr std::string_view NewLineEnd = "\r\n";

} // namespace

TextFileLines TextFileLines::parse(std::string_view bytes) {
    TextFileLines file;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            file.lines_.push_back({std::string(bytes.substr(start)), {}});
            break;
        }
        const std::size_t endingLength =
            bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        file.lines_.push_back({std::string(bytes.substr(start, end - start)),
                               std::string(bytes.substr(end, endingLength))});
        start = end + endingLength;
    }
    return file;
}

void TextFileLines::endLastLine() {
    if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = NewLineEnd;
}

void TextFileLines::padTo(std::size_t count) {
    while (lines_.size() < count) {
        endLastLine();
        lines_.push_back({});
    }
}

void TextFileLines::keepApart(std::size_t index) {
    if (index == 0 || index >= lines_.size()) return;
    Line& line = lines_[index];
    if (lines_[index - 1].ending == "\r" && line.text.empty() && line.ending == "\n")
        line.ending = NewLineEnd;
}

void TextFileLines::replace(std::size_t number, std::string_view text) {
    lines_[number - 1].text = text;
    keepApart(number - 1);
}

void TextFileLines::insertEmpty(std::size_t number) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(number - 1),
                  Line{{}, std::string(NewLineEnd)});
}

void TextFileLines::remove(std::size_t number) {
    if (number == lines_.size() && number > 1) lines_[number - 2].ending = lines_.back().ending;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(number - 1));
    // The line that moved up, and the one before it, which may have taken the last line end.
    keepApart(number - 1);
    if (number > 1) keepApart(number - 2);
}

std::string TextFileLines::join() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.ending;
    }
    return bytes;
}

} // namespace tomelet
