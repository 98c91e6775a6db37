#pragma once

#include "engine/BuiltInCommands.h"

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// The Flash commands, for a Flash object; other objects ignore them.
bool isFlashCommand(CommandId id);
void runFlashCommand(CommandCall& call, TTomeletObj& object);

} // namespace tomelet
