#pragma once

#include <cstddef>
#include <string_view>

namespace tomelet {

enum class RtfTokenKind {
    GroupStart,
    GroupEnd,
    ControlWord,   // "\b", "\fs24": letters in `text`, the number in `parameter`
    ControlSymbol, // "\~", "\*", "\-", and a backslash before a line end (`text` "\n")
    Text,          // literal bytes; escaped "\\", "\{" and "\}" come as text of their own
    HexByte,       // "\'e9": the byte in `byte`
    Binary,        // the bytes after "\binN", in `text`
    End,
};

struct RtfToken {
    RtfTokenKind kind = RtfTokenKind::End;
    std::string_view text;
    bool hasParameter = false;
    int parameter = 0;
    unsigned char byte = 0;

    bool is(std::string_view word) const {
        return kind == RtfTokenKind::ControlWord && text == word;
    }
};

// Splits RTF bytes into tokens without copying them. Works in one pass over the input, so a
// hostile text costs at most its own length: numbers saturate at the int range, "\binN"
// takes no more than the bytes that remain, and line ends between tokens are dropped as the
// format says.
class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view input) : input_(input) {}

    RtfToken next();
    // Passes over the rest of the group whose opening brace came last, up to and including its
    // closing brace, without making tokens of it; false when the input ends first.
    bool skipGroup();

    // The input ended inside a token ("\'" without its digits, "\binN" past the end) or inside
    // a group being skipped.
    bool truncated() const { return truncated_; }

private:
    RtfToken controlWord();
    RtfToken controlSymbol();
    int readParameter(bool& hasParameter);

    std::string_view input_;
    std::size_t position_ = 0;
    bool truncated_ = false;
};

} // namespace tomelet
