/*
 * Reads one token per call from the expression, moving a shared position forward so that
 * successive calls walk the text from left to right. A token ends at a space, a line break, a
 * quote, a parenthesis, or a change between operator characters and other characters. A ")" is
 * consumed and sets the flag that takeLevelClose reports; when no token was being read, the call
 * then yields nothing, which ends the current level.
 */
#include "engine/ConditionTokenizer.h"

namespace tomelet {

namespace {

bool isOperatorCharacter(char character) {
    return character == '<' || character == '=' || character == '>';
}

} // namespace

std::optional<ConditionToken> ConditionTokenizer::next() {
    enum class Reading { Nothing, Operand, Operator };
    Reading reading = Reading::Nothing;
    ConditionToken token;
    while (position_ < text_.size()) {
        const char character = text_[position_];
        if (character == '\r' || character == '\n') {
            ++position_;
            if (reading != Reading::Nothing) return token;
            continue;
        }
        if (character == ' ') {
            ++position_;
            if (reading != Reading::Nothing) return token;
            continue;
        }
        // The quote is not consumed when it ends a token being read, so the next call reads the
        // quoted operand. An unclosed quote runs to the end of the text.
        if (character == '"') {
            if (reading != Reading::Nothing) return token;
            const std::size_t start = ++position_;
            const std::size_t end = text_.find('"', start);
            const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
            for (std::size_t index = start; index < stop; ++index) {
                if (text_[index] != '\r' && text_[index] != '\n') token.text += text_[index];
            }
            position_ = end == std::string_view::npos ? text_.size() : end + 1;
            return token;
        }
        // As with quotes, the "(" stays in the text for the next call when it ends a token.
        if (character == '(') {
            if (reading != Reading::Nothing) return token;
            ++position_;
            return ConditionToken{std::string(1, '('), true};
        }
        if (character == ')') {
            ++position_;
            levelClosed_ = true;
            if (reading != Reading::Nothing) return token;
            return std::nullopt;
        }
        const Reading kind = isOperatorCharacter(character) ? Reading::Operator : Reading::Operand;
        // A change of kind ends the token without consuming the character: "a>=b" gives "a", then
        // ">=", then "b".
        if (reading != Reading::Nothing && reading != kind) return token;
        reading = kind;
        token.text += character;
        ++position_;
    }
    if (reading != Reading::Nothing) return token;
    return std::nullopt;
}

} // namespace tomelet
