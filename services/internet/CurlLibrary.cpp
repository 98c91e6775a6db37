/*
 * Loads libcurl while the program runs and looks up the easy-interface functions into a
 * CurlLibrary table. Once all of them are found, it runs the library's global start. call_once
 * runs loadCurl only on the first call to load. Every later caller then gets the same table, or
 * the same stored error.
 */
#include "services/internet/CurlLibrary.h"

#include "platform/DynamicLibrary.h"

#include <memory>
#include <mutex>

namespace tomelet {
namespace {

constexpr const char* LibraryName = "libcurl.so.4";

// Holds the library handle for as long as the function pointers taken from it.
struct LoadedCurl {
    std::unique_ptr<DynamicLibrary> library;
    CurlLibrary functions{};
    bool complete = false;
    std::string error;
};

template <typename Function>
bool resolve(const DynamicLibrary& library, const char* name, Function& function,
             std::string& error) {
    function = reinterpret_cast<Function>(library.symbol(name));
    // Only the first missing function is named; later misses keep that message.
    if (function == nullptr && error.empty())
        error = std::string(LibraryName) + " lacks the function " + name + ".";
    return function != nullptr;
}

LoadedCurl loadCurl() {
    LoadedCurl loaded;
    loaded.library = std::make_unique<DynamicLibrary>(LibraryName);
    if (!loaded.library->loaded()) {
        loaded.error = "The HTTP library " + std::string(LibraryName) +
                       " could not be loaded: " + loaded.library->error();
        return loaded;
    }
    const DynamicLibrary& library = *loaded.library;
    CurlLibrary& f = loaded.functions;
    CURLcode (*globalInit)(long) = nullptr;
    bool found = resolve(library, "curl_global_init", globalInit, loaded.error);
    // resolve runs before `&& found` is tested, so every function is still looked up after one is
    // missing.
    found = resolve(library, "curl_easy_init", f.easyInit, loaded.error) && found;
    found = resolve(library, "curl_easy_cleanup", f.easyCleanup, loaded.error) && found;
    found = resolve(library, "curl_easy_setopt", f.easySetopt, loaded.error) && found;
    found = resolve(library, "curl_easy_perform", f.easyPerform, loaded.error) && found;
    found = resolve(library, "curl_easy_getinfo", f.easyGetinfo, loaded.error) && found;
    found = resolve(library, "curl_easy_strerror", f.easyStrerror, loaded.error) && found;
    found = resolve(library, "curl_slist_append", f.slistAppend, loaded.error) && found;
    found = resolve(library, "curl_slist_free_all", f.slistFreeAll, loaded.error) && found;
    if (!found) return loaded;
    // The global start runs only when every function was found; when it fails, `complete` stays
    // false.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.error = "The HTTP library " + std::string(LibraryName) + " did not start.";
        return loaded;
    }
    loaded.complete = true;
    return loaded;
}

} // namespace

const CurlLibrary* CurlLibrary::load(std::string& error) {
    // Loaded once for the whole run: the library's global start is not to be repeated.
    static std::once_flag once;
    static LoadedCurl loaded;
    // A failed load is kept as well, so the library is not tried again during the run and each
    // caller gets the same error.
    std::call_once(once, [] { loaded = loadCurl(); });
    if (!loaded.complete) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace tomelet
