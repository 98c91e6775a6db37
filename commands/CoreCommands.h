#pragma once

namespace tomelet {

class CommandRegistry;

// Binds the handlers of the string, data and file commands, which need no window.
void bindCoreCommands(CommandRegistry& registry);

} // namespace tomelet
