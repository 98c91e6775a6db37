#pragma once

namespace tomelet {

class CommandRegistry;

// Call: runs a function file's body with its parameters.
void bindFunctionCommands(CommandRegistry& registry);

} // namespace tomelet
