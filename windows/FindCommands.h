#pragma once

#include "objects/core/ObjectCommands.h"
#include "windows/DialogPublication.h"

#include <functional>

namespace tomelet {

class CommandRegistry;
class VariableStore;

// Find, FindFirst and FindNext with the publication's find window, which is made once and
// kept for every later call. The publication's parts must outlive the registry's handlers.
// Returns what closes the find window (CloseWindow "Find").
std::function<void()> bindFindCommands(CommandRegistry& registry,
                                       const DialogPublication& publication, ObjectPlaces places,
                                       VariableStore& variables);

} // namespace tomelet
