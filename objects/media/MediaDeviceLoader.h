#pragma once

#include "objects/media/MediaDevice.h"

#include <memory>
#include <string>

namespace tomelet {

// A device for a media player object, from the module that holds the devices, loaded the
// first time one is needed; none, with the reason in `error`, when the module cannot be loaded.
std::unique_ptr<MediaDevice> createMediaDevice(QWidget* videoParent, MediaDeviceEvents& events,
                                               std::string& error);

} // namespace tomelet
