/*
 * Splits script text into lines by keeping a single copy of the text, with one start offset for
 * each line and a closing end offset, and hands out views into that copy. It also trims script
 * white space, which is every byte up to the space, and tests for a leading DebugOff.
 */
#include "engine/ScriptText.h"

#include "platform/CodePage.h"

namespace tomelet {

std::string_view trimScriptLeft(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isScriptWhiteSpace(text[start]))
        ++start;
    return text.substr(start);
}

std::string_view trimScript(std::string_view text) {
    text = trimScriptLeft(text);
    std::size_t end = text.size();
    while (end > 0 && isScriptWhiteSpace(text[end - 1]))
        --end;
    return text.substr(0, end);
}

// A CR LF pair counts as one break. Example: "a\r\nb" records starts 0 and 3, then the end 4, so
// size() is 2.
ScriptLines::ScriptLines(std::string_view text) : text_(text) {
    std::size_t position = 0;
    while (position < text.size()) {
        starts_.push_back(position);
        const std::size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos) {
            position = text.size();
            break;
        }
        position = end + 1;
        if (text[end] == '\r' && position < text.size() && text[position] == '\n') ++position;
    }
    // The end offset is added only when a line exists, so empty text leaves starts_ empty and
    // size() at 0.
    if (!starts_.empty()) starts_.push_back(position);
    starts_.shrink_to_fit();
}

std::string_view ScriptLines::operator[](std::size_t index) const {
    const std::size_t start = starts_[index];
    std::size_t end = starts_[index + 1];
    // A line holds no break, so what ends its stretch of the text is its break (CR, LF, CR LF).
    if (end > start && text_[end - 1] == '\n') --end;
    // Checked after the LF so that CR LF loses both bytes, while a lone CR or LF loses one.
    if (end > start && text_[end - 1] == '\r') --end;
    return std::string_view(text_).substr(start, end - start);
}

std::size_t ScriptLines::footprint() const {
    // A capacity no larger than an empty string's is taken as the in-object buffer and adds no
    // heap bytes. Otherwise the +1 counts the terminator.
    const std::size_t textHeap =
        text_.capacity() > std::string().capacity() ? text_.capacity() + 1 : 0;
    return sizeof(*this) + textHeap + starts_.capacity() * sizeof(std::size_t);
}

std::string_view GetLine(const ScriptLines& lines, int number) {
    // Numbers are 1-based: 0, negatives and numbers past the last line give an empty view.
    if (number < 1 || static_cast<std::size_t>(number) > lines.size()) return {};
    return trimScriptLeft(lines[static_cast<std::size_t>(number) - 1]);
}

bool beginsWithDebugOff(std::string_view scriptText) {
    constexpr std::string_view Keyword = "DebugOff";
    // A case-insensitive prefix test on the raw text, so any leading white space makes it fail.
    return scriptText.size() >= Keyword.size() &&
           equalsIgnoreCase(scriptText.substr(0, Keyword.size()), Keyword);
}

} // namespace tomelet
