#pragma once

#include "objects/ObjectCommandFamily.h"

namespace tomelet {

// TimerStart and TimerStop, for timers.
const ObjectCommandFamily& timerCommands();

} // namespace tomelet
