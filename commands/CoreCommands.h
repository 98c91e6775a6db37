#pragma once

namespace tomelet {

class CommandRegistry;

// Binds the handlers of every command that needs no window: control flow, formulas, and the
// string, data and file commands.
void bindCoreCommands(CommandRegistry& registry);

} // namespace tomelet
