/*
 * Turns RTF bytes into tokens by moving `position_` forward through the input and never back.
 * next() looks at one byte to choose between a brace, a control word or symbol, and a run of text;
 * controlWord(), controlSymbol() and readParameter() each move past what they read. Every token's
 * text is a view into the input, except the fixed texts given for a malformed "\'" and for an
 * escaped line end. skipGroup() uses the same position, so a caller can switch between it and
 * next() to pass over a group it does not want. `truncated_` is only ever set, never cleared.
 */
#include "objects/text/richtext/RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace tomelet {
namespace {

bool isLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// Gives -1 for a byte that is no hex digit; 'e' gives 14 and '9' gives 9.
int hexValue(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

} // namespace

RtfToken RtfTokenizer::next() {
    while (position_ < input_.size()) {
        const char character = input_[position_];
        switch (character) {
        case '{':
            ++position_;
            return {RtfTokenKind::GroupStart, {}};
        case '}':
            ++position_;
            return {RtfTokenKind::GroupEnd, {}};
        case '\\':
            ++position_;
            // A lone backslash at the very end marks the input as cut short and gives the End
            // token.
            if (position_ >= input_.size()) {
                truncated_ = true;
                return {};
            }
            // A letter begins a control word such as "\b"; any other byte makes a control symbol
            // of one character.
            return isLetter(input_[position_]) ? controlWord() : controlSymbol();
        // Line ends between tokens carry no meaning and are dropped without giving a token.
        case '\r':
        case '\n':
            ++position_;
            continue;
        default: {
            // A text run stops at the next brace, backslash or line end, so "ab\b" gives the text
            // "ab" first.
            const std::size_t start = position_;
            while (position_ < input_.size()) {
                const char inside = input_[position_];
                if (inside == '{' || inside == '}' || inside == '\\' || inside == '\r' ||
                    inside == '\n')
                    break;
                ++position_;
            }
            return {RtfTokenKind::Text, input_.substr(start, position_ - start)};
        }
        }
    }
    return {};
}

int RtfTokenizer::readParameter(bool& hasParameter) {
    // A minus counts only when a digit follows it; in "\li-x" the "-" stays behind and next()
    // reads it as text.
    const bool negative = position_ < input_.size() && input_[position_] == '-' &&
                          position_ + 1 < input_.size() && isDigit(input_[position_ + 1]);
    if (negative) ++position_;
    long long value = 0;
    hasParameter = false;
    while (position_ < input_.size() && isDigit(input_[position_])) {
        hasParameter = true;
        // Saturates instead of overflowing: "\fs99999999999" gives 2147483647 and its negative
        // form gives -2147483647, so every result fits an int.
        value = std::min<long long>(value * 10 + (input_[position_] - '0'),
                                    std::numeric_limits<int>::max());
        ++position_;
    }
    return static_cast<int>(negative ? -value : value);
}

RtfToken RtfTokenizer::controlWord() {
    const std::size_t start = position_;
    while (position_ < input_.size() && isLetter(input_[position_]))
        ++position_;
    RtfToken token{RtfTokenKind::ControlWord, input_.substr(start, position_ - start)};
    token.parameter = readParameter(token.hasParameter);
    // One space after a control word is its delimiter and belongs to the word, not to the text.
    if (position_ < input_.size() && input_[position_] == ' ') ++position_;
    // "\bin" without a positive count stays a plain control word; with one, the next N bytes
    // become a Binary token, whatever they hold.
    if (token.text == "bin" && token.parameter > 0) {
        const std::size_t remaining = input_.size() - position_;
        std::size_t length = static_cast<std::size_t>(token.parameter);
        // A count past the end takes only what remains: "\bin10" with 4 bytes left gives those 4
        // bytes and sets truncated_.
        if (length > remaining) {
            truncated_ = true;
            length = remaining;
        }
        token = {RtfTokenKind::Binary, input_.substr(position_, length)};
        position_ += length;
    }
    return token;
}

RtfToken RtfTokenizer::controlSymbol() {
    const char symbol = input_[position_];
    // The escaped character comes back as one byte of input text, so "\{" gives "{".
    if (symbol == '\\' || symbol == '{' || symbol == '}') {
        return {RtfTokenKind::Text, input_.substr(position_++, 1)};
    }
    if (symbol == '\'') {
        // The quote and two digits must all be present; with fewer, the input ended mid-escape and
        // the rest of it is given up.
        if (input_.size() - position_ < 3) {
            truncated_ = true;
            position_ = input_.size();
            return {};
        }
        const int high = hexValue(input_[position_ + 1]);
        const int low = hexValue(input_[position_ + 2]);
        position_ += 3;
        // A malformed escape stands for nothing rather than for a guessed byte.
        if (high < 0 || low < 0) return {RtfTokenKind::ControlSymbol, "'"};
        RtfToken token{RtfTokenKind::HexByte, {}};
        // For example, "\'e9" gives 14 * 16 + 9 = 233.
        token.byte = static_cast<unsigned char>(high * 16 + low);
        return token;
    }
    ++position_;
    // Either line end gives the text "\n"; from a CR LF pair only the CR is taken here, and next()
    // then drops the LF.
    if (symbol == '\r' || symbol == '\n') return {RtfTokenKind::ControlSymbol, "\n"};
    return {RtfTokenKind::ControlSymbol, input_.substr(position_ - 1, 1)};
}

bool RtfTokenizer::skipGroup() {
    // Starts at 1 because the caller has already read the group's opening brace; each inner pair
    // of braces raises the depth and lowers it again.
    int depth = 1;
    while (position_ < input_.size()) {
        const char character = input_[position_++];
        if (character == '{') {
            ++depth;
        } else if (character == '}') {
            if (--depth == 0) return true;
        } else if (character == '\\' && position_ < input_.size()) {
            // A control symbol is skipped together with its one character, so "\{" and "\}" leave
            // the depth unchanged.
            if (!isLetter(input_[position_])) {
                ++position_;
                continue;
            }
            // Only "\bin" matters here: its bytes may hold braces.
            const RtfToken word = controlWord();
            if (word.kind == RtfTokenKind::End) return false;
        }
    }
    // The input ran out before the depth came back to zero.
    truncated_ = true;
    return false;
}

} // namespace tomelet
