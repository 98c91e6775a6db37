/*
 * Wraps the system's dynamic loader: the constructor loads the library with the chosen binding and
 * keeps the loader's message on failure, symbol looks names up only in a loaded library, and the
 * destructor unloads it.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace tomelet {

DynamicLibrary::DynamicLibrary(const std::string& path, Binding binding) {
    // dlopen takes an empty name for the program itself.
    if (path.empty()) {
        error_ = "no library to load";
        return;
    }
    // RTLD_LOCAL keeps this library's symbols from being used to resolve libraries loaded later.
    handle_ = dlopen(path.c_str(), (binding == Binding::Now ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* message = dlerror();
        error_ = message ? message : "the library cannot be loaded";
    }
}

DynamicLibrary::~DynamicLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* DynamicLibrary::symbol(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return dlsym(handle_, name);
}

} // namespace tomelet
