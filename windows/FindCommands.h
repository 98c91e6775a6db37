#pragma once

#include "objects/ObjectCommands.h"
#include "windows/DialogPublication.h"

namespace tomelet {

class CommandRegistry;
class VariableStore;

// Find, FindFirst and FindNext with the publication's find window, which is made once and
// kept for every later call. The publication's parts must outlive the registry's handlers.
void bindFindCommands(CommandRegistry& registry, const DialogPublication& publication,
                      ObjectPlaces places, VariableStore& variables);

} // namespace tomelet
