#pragma once

#include "engine/CommandCall.h"

namespace tomelet {

class CommandRegistry;

// SetVar and DefineVar take their arguments as written and prepare them themselves; the other
// handlers receive them prepared by kind.
void setVarCommand(CommandCall& call);
void defineVarCommand(CommandCall& call);
void deleteArrayCommand(CommandCall& call);
void getArrayInfoCommand(CommandCall& call);
void populateStrCommand(CommandCall& call);
void saveVariablesCommand(CommandCall& call);
void loadVariablesCommand(CommandCall& call);
void clearVariablesCommand(CommandCall& call);

void bindVariableCommands(CommandRegistry& registry);

} // namespace tomelet
