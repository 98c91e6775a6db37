#pragma once

#include "imaging/LoadPicture.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tomelet {

// Thrown by a decoder that gives up; loadPicture turns it into an error result.
class PictureDecodeError : public std::runtime_error {
public:
    PictureDecodeError(PictureError code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    PictureError code() const { return code_; }

private:
    PictureError code_;
};

// One picture format: every format file defines one of these, and adding a format touches
// only that file and the list in LoadPicture.cpp.
struct PictureFormatDecoder {
    PictureFormat format;
    // True when the first bytes are this format's signature. Null for formats without one.
    bool (*sniff)(std::string_view bytes);
    // Throw PictureDecodeError (or std::bad_alloc) on failure.
    Picture (*decode)(std::string_view bytes);
    PictureInfo (*readInfo)(std::string_view bytes);
    // Decodes the first frame shrunk to at most width x height (both positive) without holding
    // the picture's own size where the format allows (metafiles draw at exactly that size);
    // null for formats that cannot, which loadPictureShownAt decodes whole and shrinks.
    Picture (*decodeShownAt)(std::string_view bytes, int width, int height) = nullptr;
};

extern const PictureFormatDecoder pngDecoder;
extern const PictureFormatDecoder jpegDecoder;
extern const PictureFormatDecoder gifDecoder;
extern const PictureFormatDecoder bmpDecoder;
extern const PictureFormatDecoder icoDecoder;
extern const PictureFormatDecoder curDecoder;
extern const PictureFormatDecoder tiffDecoder;
extern const PictureFormatDecoder pcxDecoder;
extern const PictureFormatDecoder tgaDecoder;
extern const PictureFormatDecoder wmfDecoder;
extern const PictureFormatDecoder emfDecoder;

// A bitmap of width x height after refusing sizes no picture has and sizes beyond
// maximumPicturePixels. `formatName` begins the error message.
Bitmap allocateBitmap(std::int64_t width, std::int64_t height, std::string_view formatName);

// The size a picture of width x height is decoded at when shown at shownWidth x shownHeight:
// the smaller of the two along each axis.
inline int shownExtent(std::int64_t own, int shown) {
    return int(own < shown ? own : shown);
}

// A frame that covers the whole picture with `bitmap`.
PictureFrame wholePictureFrame(Bitmap bitmap);

// A picture of one frame.
Picture stillPicture(PictureFormat format, Bitmap bitmap);

} // namespace tomelet
