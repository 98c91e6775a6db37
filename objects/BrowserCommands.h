#pragma once

#include "engine/BuiltInCommands.h"

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// The Browser commands, for a web browser object; other objects ignore them.
bool isBrowserCommand(CommandId id);
void runBrowserCommand(CommandCall& call, TTomeletObj& object);

} // namespace tomelet
