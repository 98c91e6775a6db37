/*
 * Loads each of the player's modules once, keyed by file name, and hands out entry points from it.
 * One mutex guards both the lookup and the loading, so two threads asking for the same module
 * share one DynamicLibrary.
 */
#include "platform/ProgramModuleEntry.h"

#include "platform/DynamicLibrary.h"
#include "platform/ProgramModules.h"

#include <map>
#include <memory>
#include <mutex>

namespace tomelet {
namespace {

struct LoadedModules {
    std::mutex guard;
    std::map<std::string, std::unique_ptr<DynamicLibrary>, std::less<>> byName;
};

LoadedModules& loadedModules() {
    // Never destroyed: objects the modules made may still be torn down after static
    // destructors have run.
    static auto* modules = new LoadedModules;
    return *modules;
}

} // namespace

void* programModuleEntry(std::string_view fileName, const char* symbol, std::string& error) {
    LoadedModules& modules = loadedModules();
    const std::lock_guard lock(modules.guard);
    auto found = modules.byName.find(fileName);
    // A failed load is stored too, so later calls report its error without trying again.
    if (found == modules.byName.end())
        found = modules.byName
                    .emplace(std::string(fileName),
                             std::make_unique<DynamicLibrary>(findProgramModule(fileName),
                                                              DynamicLibrary::Binding::Lazy))
                    .first;
    const DynamicLibrary& module = *found->second;
    if (!module.loaded()) {
        error = "the module " + std::string(fileName) + " cannot be loaded: " + module.error();
        return nullptr;
    }
    void* entry = module.symbol(symbol);
    // The module loaded but lacks the symbol; `error` is written only in the two failing cases.
    if (!entry) error = "the module " + std::string(fileName) + " is not the player's.";
    return entry;
}

} // namespace tomelet
