#pragma once

#include "objects/core/ObjectCommandFamily.h"

namespace tomelet {

// The Flash commands, for Flash objects.
const ObjectCommandFamily& flashCommands();

} // namespace tomelet
