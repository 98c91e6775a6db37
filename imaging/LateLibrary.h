#pragma once

// A picture library (libgif, libjpeg, libtiff with the dozen libraries it brings) opened on the
// first picture of its kind instead of at every start: most publications show few kinds. A
// decoder lists the functions it calls, X(name) each, and reaches them through the struct:
//
//   #define GIF_FUNCTIONS(X) X(DGifOpen) X(DGifCloseFile)
//   struct GifFunctions { GIF_FUNCTIONS(TOMELET_LATE_POINTER) };
//   const GifFunctions& gif() {
//       static const LateLibrary<GifFunctions> library({"libgif.so.7"},
//           {GIF_FUNCTIONS(TOMELET_LATE_NAME)},
//           [](GifFunctions& functions, void* const* found) { GIF_FUNCTIONS(TOMELET_LATE_TAKE) });
//       return library.functions("GIF");
//   }
// Internal to imaging/.
#include "imaging/PictureFormatDecoder.h"
#include "platform/SystemLibraries.h"

#include <initializer_list>
#include <vector>

#define TOMELET_LATE_POINTER(name) decltype(&::name) name = nullptr;
#define TOMELET_LATE_NAME(name) #name,
#define TOMELET_LATE_TAKE(name)                                                                    \
    functions.name = reinterpret_cast<decltype(functions.name)>(*found++);

namespace tomelet {

template <typename Functions> class LateLibrary {
public:
    // `take(functions, found)` stores the addresses found, in the order of `symbols`.
    template <typename Take>
    LateLibrary(std::initializer_list<const char*> sonames,
                std::initializer_list<const char*> symbols, Take take) {
        std::vector<void*> found(symbols.size());
        failure_ = openSystemLibraries({sonames.begin(), sonames.size()},
                                       {symbols.begin(), symbols.size()}, found);
        if (failure_.empty()) take(functions_, found.data());
    }

    // The functions; throws PictureDecodeError (Unsupported) naming what the system lacks,
    // with `formatName` first, when the library could not be opened.
    const Functions& functions(const char* formatName) const {
        if (!failure_.empty())
            throw PictureDecodeError(PictureError::Unsupported,
                                     std::string(formatName) + ": " + failure_);
        return functions_;
    }

private:
    Functions functions_;
    std::string failure_;
};

} // namespace tomelet
