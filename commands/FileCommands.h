#pragma once

namespace tomelet {

class CommandRegistry;

// Binds the file commands (the print commands stay unbound until printing exists).
void bindFileCommands(CommandRegistry& registry);

} // namespace tomelet
