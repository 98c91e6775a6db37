#pragma once

#include <string>

namespace tomelet {

// A shared library loaded into the process; unloaded when the object goes.
class DynamicLibrary {
public:
    // `path` is native. On failure the library is not loaded and error() says why, in the
    // system's words.
    explicit DynamicLibrary(const std::string& path);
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
