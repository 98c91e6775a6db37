#include "engine/AutomationVariables.h"

#include "engine/VariableStore.h"

namespace tomelet {

std::string automationVariableName(std::string_view name) {
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    return std::string(name);
}

std::optional<std::string> readAutomationVariable(const VariableStore& variables,
                                                  std::string_view name) {
    const std::string bare = automationVariableName(name);
    if (bare.empty()) return std::nullopt;
    // Expanded rather than looked up, so that a name may itself hold references
    // ("Item[Index]") as it may in a script.
    return variables.ExpandVariables("[" + bare + "]");
}

} // namespace tomelet
