#pragma once

#include "objects/ObjectCommandFamily.h"

namespace tomelet {

// The MediaPlayer commands, for media player objects.
const ObjectCommandFamily& mediaPlayerCommands();

} // namespace tomelet
