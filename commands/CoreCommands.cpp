#include "commands/CoreCommands.h"

namespace tomelet {

void bindCoreCommands(CommandRegistry& registry) {
    // Each command family adds its binder here as it lands.
    static_cast<void>(registry);
}

} // namespace tomelet
