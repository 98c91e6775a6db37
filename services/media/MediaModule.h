#pragma once

#include "services/media/MediaDevices.h"

#include <string>

namespace tomelet {

// The media back end of the run, loaded from its module on the first media command (the
// multimedia libraries are large and most publications never sound); null with the reason
// in `error` when the module cannot be loaded. Needs the application object.
MediaDevices* loadMediaDevices(std::string& error);

} // namespace tomelet
