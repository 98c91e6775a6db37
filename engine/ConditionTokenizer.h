#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

struct ConditionToken {
    std::string text;
    // An unquoted "(", which opens a parenthesised level.
    bool opensLevel = false;
};

// Splits an IfEx or WhileEx expression into operands, operators ("<", "=", ">" in any
// combination), connectives and parentheses. Quotes keep spaces, parentheses and operator
// characters inside one operand; carriage returns and line feeds are dropped everywhere.
class ConditionTokenizer {
public:
    explicit ConditionTokenizer(std::string_view expression) : text_(expression) {}

    // The next token, or nothing when no token remains before the end or before a ")"; an
    // empty quoted operand ("") is a token.
    std::optional<ConditionToken> next();
    // Whether a ")" closed the current level since the last call.
    bool takeLevelClose() {
        const bool closed = levelClosed_;
        levelClosed_ = false;
        return closed;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    bool levelClosed_ = false;
};

} // namespace tomelet
