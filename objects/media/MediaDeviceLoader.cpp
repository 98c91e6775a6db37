/*
 * Finds the media module's entry point and makes devices with it.
 */
#include "objects/media/MediaDeviceLoader.h"

#include "platform/ProgramModuleEntry.h"

namespace tomelet {

std::unique_ptr<MediaDevice> createMediaDevice(QWidget* videoParent, MediaDeviceEvents& events,
                                               std::string& error) {
    // Both statics live for the whole program, so a module that failed is never tried again and
    // each later call repeats the same failure.
    static std::string failure;
    static const auto create = reinterpret_cast<CreateMediaDeviceFunction>(
        programModuleEntry("libtomelet-media.so", CreateMediaDeviceSymbol, failure));
    if (!create) {
        error = "Media cannot be played: " + failure;
        return nullptr;
    }
    return std::unique_ptr<MediaDevice>(create(videoParent, &events));
}

} // namespace tomelet
