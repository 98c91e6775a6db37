/*
 * Fills a command registry with every window-free command handler by calling each group's binder
 * in turn, control flow first and system last; the registry commands are bound against
 * EmulatedRegistry::instance() rather than a registry the caller passes in.
 */
#include "commands/CoreCommands.h"

#include "commands/FileCommands.h"
#include "commands/RegexCommands.h"
#include "commands/RegistryCommands.h"
#include "commands/SystemCommands.h"
#include "commands/TextCommands.h"
#include "commands/VariableCommands.h"
#include "engine/ControlFlowCommands.h"
#include "engine/FunctionCommands.h"
#include "engine/MathCommands.h"
#include "platform/EmulatedRegistry.h"

namespace tomelet {

void bindCoreCommands(CommandRegistry& registry) {
    bindControlFlowCommands(registry);
    bindFunctionCommands(registry);
    bindMathCommands(registry);
    bindFileCommands(registry);
    bindVariableCommands(registry);
    bindTextCommands(registry);
    bindRegexCommands(registry);
    bindRegistryCommands(registry, EmulatedRegistry::instance());
    bindSystemCommands(registry);
}

} // namespace tomelet
