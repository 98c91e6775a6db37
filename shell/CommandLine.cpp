/*
 * Reads the publication's command-line parameters: it joins them for scripts, finds "-X" and "/X"
 * switches, picks the start page and takes the trace switch out.
 */
#include "shell/CommandLine.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace tomelet {

std::string commandLineText(const std::vector<std::string>& parameters) {
    std::string text;
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        // CR goes between parameters only: {"a", "b"} gives "a\rb".
        if (index > 0) text += '\r';
        text += parameters[index];
    }
    return text;
}

std::optional<std::string> switchValue(const std::vector<std::string>& parameters, char letter) {
    std::optional<std::string> value;
    for (const std::string& parameter : parameters) {
        if (parameter.size() < 2 || (parameter[0] != '-' && parameter[0] != '/')) continue;
        if (upper(parameter[1]) != upper(letter)) continue;
        // A bare switch only sets an empty value when none is set yet: {"/Kfoo", "/K"} gives
        // "foo", and {"/K"} gives "".
        if (parameter.size() > 2 || !value) value = parameter.substr(2);
    }
    return value;
}

int chooseStartPage(RunMode mode, const std::vector<std::string>& parameters,
                    const std::function<int(std::string_view)>& indexOfName, int directoryStartPage,
                    int lastPage) {
    // 0 is the master page, for a publication without pages.
    if (lastPage < 1) return 0;
    const auto pageNamed = [&](std::string_view name) {
        const int index = indexOfName(name);
        // An unknown name, whose index is outside 1..lastPage, gives page 1.
        return index >= 1 && index <= lastPage ? index : 1;
    };
    if (mode == RunMode::Configure || mode == RunMode::ConfigureOwned) return pageNamed("Config");
    const std::optional<std::string> startName = switchValue(parameters, 'K');
    // A bare "/K" falls through to the directory's start page.
    if (startName && !startName->empty()) return pageNamed(upper(*startName));
    return directoryStartPage >= 1 && directoryStartPage <= lastPage ? directoryStartPage : 1;
}

std::optional<std::string> takeTraceFile(std::vector<std::string>& parameters) {
    const auto found = std::find(parameters.begin(), parameters.end(), "--trace");
    if (found == parameters.end()) return std::nullopt;
    // When "--trace" is the last parameter only it is removed, and the file is "".
    const auto end = found + 1 == parameters.end() ? found + 1 : found + 2;
    std::string file = end - found == 2 ? *(found + 1) : std::string();
    parameters.erase(found, end);
    return file;
}

} // namespace tomelet
