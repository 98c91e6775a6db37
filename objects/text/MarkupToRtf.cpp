/*
 * Turns caret-coded markup into one RTF string in a single pass. convert writes the header with a
 * fixed colour table and tab stops, splits the input on line feeds and hands each line to
 * convertLine. convertLine reads "^" codes through applyCode and sends every other character
 * through copy. MarkupConverter keeps the font size, alignment, link phase and bookmark state from
 * line to line, so a converter serves one conversion, and convertMarkupToRtf builds a fresh one
 * for each call.
 */
#include "objects/text/MarkupToRtf.h"

#include <array>
#include <cctype>

namespace tomelet {
namespace {

// Each row becomes one "\red\green\blue" colour-table entry in order, so a row's index is the
// number a "^P" code selects: "^P3" picks the fourth row.
constexpr std::array<std::array<int, 3>, 16> MarkupColours{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

enum class Alignment { Left, Centre, Right };

class MarkupConverter {
public:
    explicit MarkupConverter(bool wordWrap) : wordWrap_(wordWrap) {}

    // A "\r" before the line feed is dropped, so "a\r\nb" gives the lines "a" and "b". A last line
    // without a line feed is still converted but marked as having no break, and a trailing line
    // feed adds no empty line.
    std::string convert(std::string_view markup) {
        out_ = "{\\rtf1\\ansi\\ansicpg1252\\deflang1033{\\colortbl";
        // No leading empty entry: "^P0" is colour 0 of the table, black.
        for (const auto& [red, green, blue] : MarkupColours)
            out_ += "\\red" + std::to_string(red) + "\\green" + std::to_string(green) + "\\blue" +
                    std::to_string(blue) + ";";
        // Tab stops lie every 1440 twips, one inch apart; the space ends the last control word
        // before any text.
        out_ += "}\\tx1440\\tx2880\\tx4320\\tx5760\\tx7200\\tx8640\\tx10080 ";
        while (!markup.empty()) {
            const std::size_t end = markup.find('\n');
            const bool hasBreak = end != std::string_view::npos;
            std::string_view line = markup.substr(0, end);
            markup.remove_prefix(hasBreak ? end + 1 : markup.size());
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            convertLine(line, hasBreak);
        }
        out_ += "}";
        return std::move(out_);
    }

private:
    // "\plain" resets bold, hidden text, link underline and the size, so the current size_ (in
    // half-points) is written again straight after it.
    void writePlain() { out_ += "\\plain\\f0\\fs" + std::to_string(size_) + " "; }

    void writeParagraphPrefix() {
        out_ += current_ == Alignment::Centre  ? "\\qc"
                : current_ == Alignment::Right ? "\\qr"
                                               : "\\ql";
        out_ += "\\li0\\fi0\\ri0\\sb0\\sl\\sa0 ";
        writePlain();
    }

    void convertLine(std::string_view line, bool hasBreak) {
        // An empty source line closes a paragraph in both modes, and alignment left pending by
        // "^c" or "^g" applies from the next paragraph.
        if (line.empty()) {
            writeParagraphPrefix();
            out_ += "\\par\r\n";
            current_ = pending_;
            paragraphHasText_ = false;
            return;
        }
        writeParagraphPrefix();
        std::size_t at = 0;
        while (at < line.size()) {
            const char character = line[at++];
            if (character != '^' || at >= line.size()) {
                copy(character);
                continue;
            }
            const char code = line[at];
            // "^^" writes one caret, and "^" before a non-letter is copied with the next character
            // then read normally.
            if (code == '^') {
                ++at;
                copy('^');
            } else if (std::isalpha(static_cast<unsigned char>(code))) {
                ++at;
                applyCode(code, line, at);
            } else {
                copy('^');
            }
        }
        // Joined lines keep a space between their words.
        if (wordWrap_) copy(' ');
        // Without word wrap each line that ended in a line feed closes its paragraph; with it,
        // only empty lines do.
        if (!wordWrap_ && hasBreak) out_ += "\\par ";
    }

    // "^F" and "^P" take a number that follows directly; none reads as 0.
    static int readNumber(std::string_view line, std::size_t& at) {
        bool negative = false;
        if (at < line.size() && line[at] == '-') {
            negative = true;
            ++at;
        }
        long value = 0;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
            // Digits go on being consumed once the value reaches 100000 but stop adding to it, so
            // the result stays below one million and cannot overflow int; a lone "-" reads as 0.
            if (value < 100000) value = value * 10 + (line[at] - '0');
            ++at;
        }
        return static_cast<int>(negative ? -value : value);
    }

    void applyCode(char code, std::string_view line, std::size_t& at) {
        switch (code) {
        case 'B':
            out_ += "\\b ";
            return;
        case 'b':
            out_ += "\\b0 ";
            return;
        case 'I':
            out_ += "\\i ";
            return;
        case 'i':
            out_ += "\\i0 ";
            return;
        case 'U':
            out_ += "\\ul ";
            return;
        case 'u':
            out_ += "\\ulnone ";
            return;
        case 'X':
            out_ += "\\strike ";
            return;
        case 'x':
            out_ += "\\strike0 ";
            return;
        case 'F':
            // RTF sizes are half-points: "^F12" writes "\fs24", and size_ keeps 24 for later
            // writePlain calls.
            size_ = 2 * readNumber(line, at);
            out_ += "\\fs" + std::to_string(size_);
            return;
        case 'f':
            size_ = 20;
            out_ += "\\fs20";
            return;
        case 'P':
            out_ += "\\cf" + std::to_string(readNumber(line, at)) + " ";
            return;
        case 'p':
            out_ += "\\cf0 ";
            return;
        case 'S':
        case 'T':
        case 's':
        case 't':
            // A number after a tab code is consumed and ignored, and each variant writes one tab.
            if (at < line.size() &&
                (line[at] == '-' || std::isdigit(static_cast<unsigned char>(line[at]))))
                readNumber(line, at);
            out_ += "\\tab ";
            return;
        case 'C':
            // "^C" and "^G" change the current paragraph at once and every later one until "^c" or
            // "^g".
            current_ = pending_ = Alignment::Centre;
            return;
        case 'G':
            current_ = pending_ = Alignment::Right;
            return;
        case 'c':
        case 'g':
            pending_ = Alignment::Left;
            // Left alignment reaches the current paragraph only while it has no text yet;
            // otherwise it waits for the next empty line.
            if (!paragraphHasText_) current_ = Alignment::Left;
            return;
        case 'L':
            if (link_ != Link::None) return;
            // The link text is double-underlined, and copy moves on to the target at the first
            // "=".
            link_ = Link::Text;
            out_ += "\\uldb ";
            return;
        case 'l':
            if (link_ == Link::None) return;
            link_ = Link::None;
            // Resetting quoted_ keeps a link that ends inside an open quote from affecting the
            // next link's target.
            quoted_ = false;
            writePlain();
            return;
        case 'M':
            if (inBookmark_) return;
            // Until "^m", copied characters are gathered as the bookmark's name as well as written
            // into the bookmark-start group.
            inBookmark_ = true;
            bookmarkName_.clear();
            out_ += "{\\*\\bkmkstart ";
            return;
        case 'm':
            if (!inBookmark_) return;
            inBookmark_ = false;
            out_ += "}\\shad <B>{\\*\\bkmkend " + bookmarkName_ + "}";
            writePlain();
            return;
        default:
            return;
        }
    }

    void copy(char character) {
        if (inBookmark_) {
            // Escaped although names are plain words: a brace in a name would end the
            // bookmark's group early and garble the rest of the article.
            escapeInto(bookmarkName_, character);
            escapeInto(out_, character);
            return;
        }
        paragraphHasText_ = true;
        // Only the first "=" ends a link's text; later ones belong to the target, because link_ is
        // then Target.
        if (link_ == Link::Text && character == '=') {
            link_ = Link::Target;
            out_ += "\\v ";
            return;
        }
        if (link_ == Link::Target) {
            // Double quotes toggle quoted_, so a "|" inside a quoted string stays literal, while
            // one outside quotes is replaced by an escaped byte.
            if (character == '"') quoted_ = !quoted_;
            // The stand-in for a script's line break.
            if (character == '|' && !quoted_) {
                out_ += "\\'b6";
                return;
            }
        }
        escapeInto(out_, character);
    }

    static void escapeInto(std::string& text, char character) {
        // RTF reserves the backslash and braces, so each gets a leading backslash: "{" becomes
        // "\{".
        if (character == '\\' || character == '{' || character == '}') text += '\\';
        text += character;
    }

    enum class Link { None, Text, Target };

    const bool wordWrap_;
    std::string out_;
    int size_ = 20;
    Alignment current_ = Alignment::Left;
    Alignment pending_ = Alignment::Left;
    bool paragraphHasText_ = false;
    Link link_ = Link::None;
    bool quoted_ = false;
    bool inBookmark_ = false;
    std::string bookmarkName_;
};

} // namespace

std::string convertMarkupToRtf(std::string_view markup, bool wordWrap) {
    return MarkupConverter(wordWrap).convert(markup);
}

} // namespace tomelet
