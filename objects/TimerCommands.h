#pragma once

#include "engine/BuiltInCommands.h"

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// TimerStart and TimerStop.
bool isTimerCommand(CommandId id);
// Carries the command out when `object` is a timer; other objects ignore it.
void runTimerCommand(CommandCall& call, TTomeletObj& object);

} // namespace tomelet
