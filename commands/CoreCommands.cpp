#include "commands/CoreCommands.h"

#include "commands/TextCommands.h"
#include "commands/VariableCommands.h"

namespace tomelet {

void bindCoreCommands(CommandRegistry& registry) {
    bindVariableCommands(registry);
    bindTextCommands(registry);
}

} // namespace tomelet
