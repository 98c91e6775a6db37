#pragma once

#include "objects/core/ObjectCommandFamily.h"

namespace tomelet {

// GIFPlay and GIFStop, for animators.
const ObjectCommandFamily& animatorCommands();

} // namespace tomelet
