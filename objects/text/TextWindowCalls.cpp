/*
 * Collects each script line that starts with the word TextWindow, in any case, as a TextWindowCall
 * built from its split arguments 1 to 7, with arguments 2 to 5 read as integers.
 */
#include "objects/text/TextWindowCalls.h"

#include "engine/IntegerArgument.h"
#include "engine/ScriptArguments.h"
#include "engine/ScriptText.h"
#include "platform/CodePage.h"

namespace tomelet {

std::vector<TextWindowCall> textWindowCalls(std::string_view script) {
    constexpr std::string_view Word = "TextWindow";
    std::vector<TextWindowCall> calls;
    const ScriptLines lines(script);
    for (int number = 1; number <= int(lines.size()); ++number) {
        const std::string_view line = GetLine(lines, number);
        // The length test makes sure the character after the word exists. That character must be
        // script white space, so longer words that start with TextWindow do not match.
        if (line.size() <= Word.size() || !equalsIgnoreCase(line.substr(0, Word.size()), Word) ||
            !isScriptWhiteSpace(line[Word.size()]))
            continue;
        const WrittenArguments arguments = SplitArguments(line);
        if (arguments[6].empty()) continue;
        calls.push_back({std::string(arguments[1]), integerArgument(arguments[2]),
                         integerArgument(arguments[3]), integerArgument(arguments[4]),
                         integerArgument(arguments[5]), std::string(arguments[6]),
                         std::string(arguments[7])});
    }
    return calls;
}

} // namespace tomelet
