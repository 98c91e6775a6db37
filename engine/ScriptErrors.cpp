#include "engine/ScriptErrors.h"

#include "messages/Messages.h"

#include <algorithm>
#include <optional>

namespace tomelet {

namespace {

struct ScriptErrorEntry {
    ScriptErrorCode code;
    std::optional<MessageId> message;
    ScriptErrorComposition composition;
};

constexpr ScriptErrorEntry ScriptErrors[] = {
#define TOMELET_SCRIPT_ERROR_ENTRY(name, code, message, composition)                               \
    {name, message, ScriptErrorComposition::composition},
    TOMELET_SCRIPT_ERRORS(TOMELET_SCRIPT_ERROR_ENTRY)
#undef TOMELET_SCRIPT_ERROR_ENTRY
};

constexpr bool composesFromMessage(ScriptErrorComposition composition) {
    return composition != ScriptErrorComposition::TextIsMessage &&
           composition != ScriptErrorComposition::NestingLimit;
}

static_assert(std::ranges::adjacent_find(ScriptErrors, std::ranges::less_equal{},
                                         &ScriptErrorEntry::code) == std::end(ScriptErrors),
              "the codes are listed from -1 downwards, each once");
static_assert(std::ranges::all_of(ScriptErrors,
                                  [](const ScriptErrorEntry& entry) {
                                      return entry.message.has_value() ==
                                             composesFromMessage(entry.composition);
                                  }),
              "an error has a message exactly when its composition uses one");

std::string quoted(std::string_view text) {
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

std::string compose(const ScriptErrorEntry& error, std::string_view text, long long number) {
    switch (error.composition) {
    case ScriptErrorComposition::Message:
        return GetMessageText(*error.message);
    case ScriptErrorComposition::NumberInMessage:
        return GetMessageText(*error.message, std::to_string(number));
    case ScriptErrorComposition::TextInMessage:
        return GetMessageText(*error.message, text);
    case ScriptErrorComposition::QuotedTextLine:
        return quoted(text) + "\r" + GetMessageText(*error.message);
    case ScriptErrorComposition::QuotedTextParagraph:
        return quoted(text) + "\r\r" + GetMessageText(*error.message);
    case ScriptErrorComposition::TextIsMessage:
        return std::string(text);
    case ScriptErrorComposition::NestingLimit:
        return "Too many nested actions (limit " + std::to_string(MaximumRunNesting) + ").";
    }
    return {};
}

} // namespace

std::string ErrorMessage(int code, std::string_view text, long long number) {
    const auto found = std::ranges::find(ScriptErrors, code, &ScriptErrorEntry::code);
    if (found == std::end(ScriptErrors)) return GetMessageText(MessageId::SyntaxError);
    return compose(*found, text, number);
}

ScriptError MakeScriptError(int code, std::string_view text, long long number) {
    return {code, ErrorMessage(code, text, number)};
}

} // namespace tomelet
