#pragma once

#include "platform/DynamicLibrary.h"

#include <memory>
#include <optional>
#include <string>
#include <tomelet/plugin.h>

namespace tomelet {

// The entry points the player calls after loading; each null when the library does not
// export it.
struct PlugInEntryPoints {
    TomeletExecActionEntry execAction = nullptr;
    TomeletMessageEntry message = nullptr;
    TomeletRenderEffectExEntry renderEffectEx = nullptr;
    TomeletRenderEffectEntry renderEffect = nullptr;
    // Recorded only: the player never calls them.
    void* editAction = nullptr;
    void* editEffect = nullptr;
    void* about = nullptr;
};

// A plug-in library in the process, owned by its command group.
class LoadedPlugIn {
public:
    explicit LoadedPlugIn(std::unique_ptr<DynamicLibrary> library) : library_(std::move(library)) {}

    const DynamicLibrary& library() const { return *library_; }
    PlugInEntryPoints entries;
    // Set once a call into the library crashed: its state cannot be trusted any more, so
    // the player does not call it again.
    std::optional<std::string> crash;

private:
    std::unique_ptr<DynamicLibrary> library_;
};

} // namespace tomelet
