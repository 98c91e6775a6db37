#pragma once

#include "objects/core/ObjectCommandFamily.h"

namespace tomelet {

// TimerStart and TimerStop, for timers.
const ObjectCommandFamily& timerCommands();

} // namespace tomelet
