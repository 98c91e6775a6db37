#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// Every byte up to and including the space counts as white space in script text.
constexpr bool isScriptWhiteSpace(char byte) {
    return static_cast<unsigned char>(byte) <= 0x20;
}

std::string_view trimScriptLeft(std::string_view text);
std::string_view trimScript(std::string_view text);

// A script's lines as written, numbered from 1 (index 0 holds line 1). Lines end at CR, LF or
// CR LF. A break at the very end starts no further line, so "a\r\n" is one line and "" none.
// One copy of the text and one offset a line: a script of a million lines costs little more
// than its text.
class ScriptLines {
public:
    ScriptLines() = default;
    explicit ScriptLines(std::string_view text);

    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    // Line index + 1 without its break; index must be below size().
    std::string_view operator[](std::size_t index) const;
    const std::string& text() const { return text_; }
    // The bytes this holds on the heap and in itself.
    std::size_t footprint() const;

private:
    std::string text_;
    // Where each line starts, and after the last one the end of the text.
    std::vector<std::size_t> starts_;
};

// The left-trimmed text of line `number`; empty outside 1..lines.size().
std::string_view GetLine(const ScriptLines& lines, int number);

// Such a script is never announced to the debugger. Only the first eight bytes count: no
// white space may stand before them.
bool beginsWithDebugOff(std::string_view scriptText);

} // namespace tomelet
