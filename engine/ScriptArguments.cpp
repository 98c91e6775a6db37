#include "engine/ScriptArguments.h"

#include <string>

namespace tomelet {

const std::string& ScriptArguments::none() {
    static const std::string empty;
    return empty;
}

WrittenArguments SplitArguments(std::string_view line) {
    WrittenArguments arguments;
    std::size_t position = 0;
    while (arguments.count < MaximumArgumentCount) {
        const std::size_t open = line.find('"', position);
        if (open == std::string_view::npos) break;
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) {
            arguments.unclosed = true;
            break;
        }
        arguments.values[static_cast<std::size_t>(arguments.count++)] =
            line.substr(open + 1, close - open - 1);
        position = close + 1;
    }
    return arguments;
}

ScriptError WrongArgumentCountError(int minimum) {
    return MakeScriptError(WrongArgumentCountCode, {}, minimum);
}

} // namespace tomelet
