#pragma once

#include <string>

namespace tomelet {

// A shared library loaded into the process; unloaded when the object goes.
class DynamicLibrary {
public:
    // When the library's own references to other libraries are bound.
    enum class Binding {
        // At load: a library that needs something missing fails here, with the system's
        // message, instead of in the middle of a script.
        Now,
        // At first use: for the player's own modules, whose libraries (the web engine's above
        // all) have far more references than a publication ever uses.
        Lazy,
    };

    // `path` is native. On failure the library is not loaded and error() says why, in the
    // system's words.
    explicit DynamicLibrary(const std::string& path, Binding binding = Binding::Now);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    // The exported symbol of exactly that name, or null.
    void* symbol(const char* name) const;
    // What identifies the library to the system while it is loaded.
    void* handle() const { return handle_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace tomelet
