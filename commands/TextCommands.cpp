#include "commands/TextCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace tomelet {

namespace {

const std::string& argument(const CommandCall& call, int number) {
    return call.arguments.values[number - 1];
}

// Whether `word` appears in `options` without regard to case; looked at in place, as most
// lines pass options on every run.
bool optionsSay(std::string_view options, std::string_view word) {
    for (std::size_t at = 0; at + word.size() <= options.size(); ++at)
        if (equalsIgnoreCase(options.substr(at, word.size()), word)) return true;
    return false;
}

void assign(CommandCall& call, int number, std::string_view value) {
    call.variables.SetVariable(argument(call, number), value);
}

} // namespace

void strLenCommand(CommandCall& call) {
    assign(call, 2, std::to_string(argument(call, 1).size()));
}

void subStrCommand(CommandCall& call) {
    const std::string& text = argument(call, 1);
    const std::int64_t start = std::max<std::int64_t>(integerArgument(argument(call, 2)), 1);
    const std::int64_t count = integerArgument(argument(call, 3));
    if (count <= 0 || start > static_cast<std::int64_t>(text.size())) {
        assign(call, 4, {});
        return;
    }
    assign(call, 4, std::string_view(text).substr(start - 1, count));
}

void strInsCommand(CommandCall& call) {
    std::string text = argument(call, 2);
    const std::int64_t position = integerArgument(argument(call, 3));
    const std::size_t place =
        std::clamp<std::int64_t>(position - 1, 0, static_cast<std::int64_t>(text.size()));
    text.insert(place, argument(call, 1));
    assign(call, 4, text);
}

void strDelCommand(CommandCall& call) {
    std::string text = argument(call, 1);
    const std::int64_t position = integerArgument(argument(call, 2));
    const std::int64_t count = integerArgument(argument(call, 3));
    if (position >= 1 && position <= static_cast<std::int64_t>(text.size()) && count > 0)
        text.erase(position - 1, count);
    assign(call, 4, text);
}

void strUpperCommand(CommandCall& call) {
    assign(call, 2, upper(argument(call, 1)));
}

void strLowerCommand(CommandCall& call) {
    assign(call, 2, lower(argument(call, 1)));
}

void searchStrCommand(CommandCall& call) {
    std::string_view find = argument(call, 1);
    std::string_view text = argument(call, 2);
    // Only a search without regard to case needs copies, of upper-case forms.
    std::string upperFind;
    std::string upperText;
    if (!optionsSay(argument(call, 4), "CaseSensitive")) {
        // An argument marked "!" keeps its case even then.
        if (!call.literal[0]) find = upperFind = upper(find);
        if (!call.literal[1]) text = upperText = upper(text);
    }
    const std::size_t place = find.empty() ? std::string::npos : text.find(find);
    assign(call, 3, std::to_string(place == std::string::npos ? 0 : place + 1));
}

void strReplaceCommand(CommandCall& call) {
    const bool respectCase = optionsSay(argument(call, 5), "CaseSensitive") || call.literal[1];
    // The result is new: the variable takes it over instead of a copy of it.
    call.variables.moveIntoVariable(
        argument(call, 4),
        replaceAll(argument(call, 1), argument(call, 2), argument(call, 3), respectCase));
}

void strParseCommand(CommandCall& call) {
    const std::string text = argument(call, 1);
    const std::string delimiter = argument(call, 2);
    const std::string array = argument(call, 3);
    std::int64_t pieces = 0;
    std::size_t start = 0;
    if (!delimiter.empty()) {
        for (std::size_t place = text.find(delimiter); place != std::string::npos;
             place = text.find(delimiter, start)) {
            call.variables.SetVariable(array + std::to_string(++pieces),
                                       std::string_view(text).substr(start, place - start));
            start = place + delimiter.size();
        }
    }
    if (start < text.size())
        call.variables.SetVariable(array + std::to_string(++pieces),
                                   std::string_view(text).substr(start));
    assign(call, 4, std::to_string(pieces));
}

void bindTextCommands(CommandRegistry& registry) {
    registry.bind(CommandId::StrLen, strLenCommand);
    registry.bind(CommandId::SubStr, subStrCommand);
    registry.bind(CommandId::StrIns, strInsCommand);
    registry.bind(CommandId::StrDel, strDelCommand);
    registry.bind(CommandId::StrUpper, strUpperCommand);
    registry.bind(CommandId::StrLower, strLowerCommand);
    registry.bind(CommandId::SearchStr, searchStrCommand);
    registry.bind(CommandId::StrReplace, strReplaceCommand);
    registry.bind(CommandId::StrParse, strParseCommand);
}

} // namespace tomelet
