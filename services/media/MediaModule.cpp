#include "services/media/MediaModule.h"

#include "platform/ProgramModuleEntry.h"

namespace tomelet {

MediaDevices* loadMediaDevices(std::string& error) {
    // Never deleted: its players must not outlive the application object, which ends first.
    static MediaDevices* devices = nullptr;
    static std::string failure;
    if (devices || !failure.empty()) {
        error = failure;
        return devices;
    }
    std::string reason;
    const auto create = reinterpret_cast<CreateMediaDevicesFunction>(
        programModuleEntry("libtomelet-media.so", CreateMediaDevicesSymbol, reason));
    if (!create) {
        failure = "Sound and video cannot be played: " + reason;
        error = failure;
        return nullptr;
    }
    devices = create();
    return devices;
}

} // namespace tomelet
