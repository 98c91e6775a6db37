#include "imaging/MetafileLibraries.h"

namespace tomelet {
namespace {

// The sonames of the system's packages; librsvg brings in GLib and GObject with it.
const LateLibrary<MetafileLibraries>& metafileLibraries() {
    static const LateLibrary<MetafileLibraries> library(
        {"libcairo.so.2", "librsvg-2.so.2", "libwmflite-0.2.so.7", "libemf2svg.so.1"},
        {TOMELET_METAFILE_FUNCTIONS(TOMELET_LATE_NAME)},
        [](MetafileLibraries& functions, void* const* found) {
            TOMELET_METAFILE_FUNCTIONS(TOMELET_LATE_TAKE)
        });
    return library;
}

} // namespace

void loadMetafileLibraries(const char* formatName) {
    metafileLibraries().functions(formatName);
}

const MetafileLibraries& loaded() {
    return metafileLibraries().functions("metafile");
}

} // namespace tomelet
