#include "platform/SystemLibraries.h"

#include "platform/DynamicLibrary.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tomelet {
namespace {

// Open for the process's life: what the functions made (GLib's types, for one) may outlive any
// owner, and a publication that shows one picture of a kind usually shows more. Held where the
// leak checker still sees them, and never destroyed, so nothing is unloaded at exit under
// objects that still use it.
std::vector<std::unique_ptr<DynamicLibrary>>& keptLibraries() {
    static auto* kept = new std::vector<std::unique_ptr<DynamicLibrary>>;
    return *kept;
}

std::mutex keptLibrariesMutex;

} // namespace

std::string openSystemLibraries(std::span<const char* const> sonames,
                                std::span<const char* const> symbols, std::span<void*> found) {
    std::vector<std::unique_ptr<DynamicLibrary>> libraries;
    for (const char* soname : sonames) {
        libraries.push_back(std::make_unique<DynamicLibrary>(soname));
        if (!libraries.back()->loaded())
            return std::string("the library ") + soname + " cannot be opened (" +
                   libraries.back()->error() + ")";
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        found[i] = nullptr;
        for (const auto& library : libraries)
            if ((found[i] = library->symbol(symbols[i]))) break;
        if (!found[i])
            return std::string("the function ") + symbols[i] + " is missing from its library";
    }
    const std::lock_guard lock(keptLibrariesMutex);
    for (auto& library : libraries)
        keptLibraries().push_back(std::move(library));
    return {};
}

} // namespace tomelet
