#include "services/media/MediaModule.h"

#include <dlfcn.h>
#include <filesystem>

namespace tomelet {
namespace {

std::string modulePath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path beside = program.parent_path() / "libtomelet-media.so";
    // An installed player keeps the module beside it; tests and benchmarks find it where
    // the build put it.
    if (!error && std::filesystem::exists(beside, error)) return beside.string();
    return TOMELET_MEDIA_MODULE;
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
    void* module = ::dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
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
