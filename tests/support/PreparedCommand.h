#pragma once

#include "engine/ArgumentPreparation.h"
#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tomelet::testing {

// Runs a command as a script line does: arguments as written, prepared by the command's kinds,
// then dispatched to the bound handler. False when no command has that name.
inline bool runPreparedCommand(CommandRegistry& registry, std::string_view command,
                               std::initializer_list<std::string> values, VariableStore& variables,
                               ScriptRun& run, const Package* package = nullptr) {
    const ActionLookup lookup = registry.FindAction(command);
    if (!lookup) return false;
    ScriptArguments arguments;
    for (const std::string& value : values)
        arguments.values[arguments.count++] = value;
    std::array<bool, MaximumArgumentCount> literal{};
    PrepareArguments(*lookup.action, lookup.group->kind, arguments, literal,
                     ArgumentContext{variables, package});
    CommandCall call{*lookup.action, arguments, literal, run, variables, package};
    registry.Dispatch(call);
    return true;
}

} // namespace tomelet::testing
