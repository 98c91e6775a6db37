#include "services/media/MediaModule.h"

#include "platform/ProgramModules.h"

#include <dlfcn.h>

namespace tomelet {
namespace {

std::string modulePath() {
    return findProgramModule("libtomelet-media.so");
}

} // namespace

MediaDevices* loadMediaDevices(std::string& error) {
    // Never deleted: its players must not outlive the application object, which ends first.
    static MediaDevices* devices = nullptr;
    static std::string failure;
    if (devices || !failure.empty()) {
        error = failure;
        return devices;
    }
    // The module stays loaded for the rest of the run: its objects live until the end.
    // An empty path would open the player itself.
    const std::string path = modulePath();
    void* module = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto create = module ? reinterpret_cast<CreateMediaDevicesFunction>(
                                     ::dlsym(module, CreateMediaDevicesSymbol))
                               : nullptr;
    if (!create) {
        const char* reason = ::dlerror();
        failure = std::string("Sound and video cannot be played: ") +
                  (reason ? reason : "the media module is missing.");
        error = failure;
        return nullptr;
    }
    devices = create();
    return devices;
}

} // namespace tomelet
