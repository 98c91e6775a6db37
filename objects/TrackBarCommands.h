#pragma once

#include "engine/BuiltInCommands.h"

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// TrackBarSetMin and TrackBarSetMax.
bool isTrackBarCommand(CommandId id);
// Carries the command out when `object` is a track bar; other objects ignore it.
void runTrackBarCommand(CommandCall& call, TTomeletObj& object);

} // namespace tomelet
