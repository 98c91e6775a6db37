#pragma once

#include "engine/BuiltInCommands.h"

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// GIFPlay and GIFStop.
bool isAnimatorCommand(CommandId id);
// Carries the command out when `object` is an animator; other objects ignore it.
void runAnimatorCommand(CommandCall& call, TTomeletObj& object);

} // namespace tomelet
