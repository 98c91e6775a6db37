#include "imaging/MetafileLibraries.h"

#include "imaging/PictureFormatDecoder.h"
#include "platform/DynamicLibrary.h"

#include <mutex>
#include <string>

namespace tomelet {
namespace {

// The sonames of the system's packages; librsvg brings in GLib and GObject with it.
constexpr const char* LibraryNames[] = {"libcairo.so.2", "librsvg-2.so.2", "libwmflite-0.2.so.7",
                                        "libemf2svg.so.1"};

MetafileLibraries functions;
std::string loadFailure;

// Opened for the process's life: the libraries keep GLib's type system, which cannot be
// unloaded, and a publication that shows one metafile usually shows more.
void openLibraries() {
    static DynamicLibrary* libraries[std::size(LibraryNames)] = {};
    for (std::size_t i = 0; i < std::size(LibraryNames); ++i) {
        libraries[i] = new DynamicLibrary(LibraryNames[i]);
        if (!libraries[i]->loaded()) {
            loadFailure = std::string("the library ") + LibraryNames[i] + " cannot be opened (" +
                          libraries[i]->error() + ")";
            return;
        }
    }
    const auto find = [](const char* name) -> void* {
        for (const DynamicLibrary* library : libraries)
            if (void* symbol = library->symbol(name)) return symbol;
        return nullptr;
    };
    MetafileLibraries found;
#define TOMELET_FIND_METAFILE_FUNCTION(name)                                                       \
    found.name = reinterpret_cast<decltype(found.name)>(find(#name));                              \
    if (!found.name) {                                                                             \
        loadFailure = "the function " #name " is missing from the metafile libraries";             \
        return;                                                                                    \
    }
    TOMELET_METAFILE_FUNCTIONS(TOMELET_FIND_METAFILE_FUNCTION)
#undef TOMELET_FIND_METAFILE_FUNCTION
    functions = found;
}

} // namespace

void loadMetafileLibraries(const char* formatName) {
    static std::once_flag once;
    std::call_once(once, openLibraries);
    if (!loadFailure.empty())
        throw PictureDecodeError(PictureError::Unsupported,
                                 std::string(formatName) + ": " + loadFailure);
}

const MetafileLibraries& loaded() {
    return functions;
}

} // namespace tomelet
