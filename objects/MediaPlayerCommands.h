#pragma once

#include "engine/BuiltInCommands.h"

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// The MediaPlayer commands, for a media player object; other objects ignore them.
bool isMediaPlayerCommand(CommandId id);
void runMediaPlayerCommand(CommandCall& call, TTomeletObj& object);

} // namespace tomelet
