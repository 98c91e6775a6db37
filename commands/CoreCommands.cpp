#include "commands/CoreCommands.h"

#include "commands/RegexCommands.h"
#include "commands/TextCommands.h"
#include "commands/VariableCommands.h"

namespace tomelet {

void bindCoreCommands(CommandRegistry& registry) {
    bindVariableCommands(registry);
    bindTextCommands(registry);
    bindRegexCommands(registry);
}

} // namespace tomelet
