#include "commands/CoreCommands.h"

#include "commands/VariableCommands.h"

namespace tomelet {

void bindCoreCommands(CommandRegistry& registry) {
    bindVariableCommands(registry);
}

} // namespace tomelet
