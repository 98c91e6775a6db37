#include "imaging/LateLibrary.h"
#include "imaging/PictureFormatDecoder.h"
#include "imaging/RowShrinker.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace tomelet {
namespace {

#define TOMELET_JPEG_FUNCTIONS(X)                                                                  \
    X(jpeg_CreateDecompress)                                                                       \
    X(jpeg_calc_output_dimensions)                                                                 \
    X(jpeg_destroy_decompress)                                                                     \
    X(jpeg_finish_decompress)                                                                      \
    X(jpeg_mem_src)                                                                                \
    X(jpeg_read_header)                                                                            \
    X(jpeg_read_scanlines)                                                                         \
    X(jpeg_start_decompress)                                                                       \
    X(jpeg_std_error)

struct JpegFunctions {
    TOMELET_JPEG_FUNCTIONS(TOMELET_LATE_POINTER)
};

const JpegFunctions& jpegLibrary() {
    static const LateLibrary<JpegFunctions> library(
        {"libjpeg.so.62"}, {TOMELET_JPEG_FUNCTIONS(TOMELET_LATE_NAME)},
        [](JpegFunctions& functions, void* const* found) {
            TOMELET_JPEG_FUNCTIONS(TOMELET_LATE_TAKE)
        });
    return library.functions("JPEG");
}

// libjpeg's error manager, extended with the jump back to us and what went wrong. Plain
// data only: libjpeg leaves by longjmp, which must not skip a destructor.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void exitWithError(j_common_ptr jpeg) {
    auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
    errors->manager.format_message(jpeg, errors->message);
    std::longjmp(errors->jump, 1);
}

// A picture whose data ends early decodes to grey below the end with only a warning;
// we count that as a failure, like every other truncated picture.
void emitMessage(j_common_ptr jpeg, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
    if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF) {
        errors->truncated = true;
        std::snprintf(errors->message, sizeof errors->message, "the data ends early");
        std::longjmp(errors->jump, 1);
    }
}

struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
};

Bitmap allocateJpegBitmap(std::int64_t width, std::int64_t height) {
    return allocateBitmap(width, height, "JPEG");
}

void convertCmykRow(std::uint8_t* pixel, int width, bool inverted) {
    for (int x = 0; x < width; ++x, pixel += 4) {
        // Adobe writes inverted CMYK: 255 means no ink.
        int cyan = pixel[0], magenta = pixel[1], yellow = pixel[2], black = pixel[3];
        if (!inverted) {
            cyan = 255 - cyan;
            magenta = 255 - magenta;
            yellow = 255 - yellow;
            black = 255 - black;
        }
        pixel[0] = std::uint8_t(cyan * black / 255);
        pixel[1] = std::uint8_t(magenta * black / 255);
        pixel[2] = std::uint8_t(yellow * black / 255);
        pixel[3] = 255;
    }
}

// Where a picture shown smaller than its own size goes: the size shown and the shrinker the
// rows pass through. Owned by the caller, since libjpeg leaves by longjmp.
struct JpegScaling {
    int width = 0;
    int height = 0;
    RowShrinker* shrinker = nullptr;
};

// The largest reduction libjpeg decodes straight (1/8, 1/4, 1/2) that still leaves at least
// width x height; 1 when the picture is not larger than that.
unsigned reductionFor(const jpeg_decompress_struct& jpeg, int width, int height) {
    for (unsigned denominator : {8u, 4u, 2u})
        if ((jpeg.image_width + denominator - 1) / denominator >= unsigned(width) &&
            (jpeg.image_height + denominator - 1) / denominator >= unsigned(height))
            return denominator;
    return 1;
}

// What libjpeg holds of a progressive picture between its scans: every DCT coefficient.
std::int64_t coefficientBytes(const jpeg_decompress_struct& jpeg) {
    std::int64_t total = 0;
    for (int component = 0; component < jpeg.num_components; ++component)
        total += std::int64_t(jpeg.comp_info[component].width_in_blocks) *
                 jpeg.comp_info[component].height_in_blocks * DCTSIZE2 *
                 std::int64_t(sizeof(JCOEF));
    return total;
}

// Reads the header and, unless `bitmap` is null, the pixels. With `scaling`, a picture larger
// than the size shown is decoded by libjpeg at 1/2, 1/4 or 1/8 and its rows shrunk the rest of
// the way, so its own size is never held. Returns false with errors.message set on failure.
bool readJpeg(std::string_view bytes, JpegErrors& errors, JpegHeader& header, Bitmap* bitmap,
              JpegScaling* scaling = nullptr) {
    const JpegFunctions& library = jpegLibrary();
    jpeg_decompress_struct jpeg;
    jpeg.err = library.jpeg_std_error(&errors.manager);
    errors.manager.error_exit = exitWithError;
    errors.manager.emit_message = emitMessage;
    if (setjmp(errors.jump)) {
        library.jpeg_destroy_decompress(&jpeg);
        return false;
    }
    library.jpeg_CreateDecompress(&jpeg, JPEG_LIB_VERSION, sizeof jpeg);
    library.jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<unsigned long>(bytes.size()));
    library.jpeg_read_header(&jpeg, TRUE);
    header.width = int(jpeg.image_width);
    header.height = int(jpeg.image_height);
    header.components = jpeg.num_components;
    if (bitmap) {
        const bool cmyk = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
        jpeg.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
        const int shownWidth = scaling ? shownExtent(header.width, scaling->width) : 0;
        const int shownHeight = scaling ? shownExtent(header.height, scaling->height) : 0;
        const bool shrinking =
            scaling && (shownWidth < header.width || shownHeight < header.height);
        if (shrinking) {
            jpeg.scale_num = 1;
            jpeg.scale_denom = reductionFor(jpeg, shownWidth, shownHeight);
        }
        library.jpeg_calc_output_dimensions(&jpeg);
        const int outputWidth = int(jpeg.output_width);
        const int outputHeight = int(jpeg.output_height);
        // What is left to shrink after libjpeg's reduction.
        const bool throughShrinker =
            shrinking && (shownWidth < outputWidth || shownHeight < outputHeight);
        try {
            if (shrinking) {
                // A progressive picture keeps every coefficient of its own size until its last
                // scan, however small it is decoded: beyond the decoded-size limit in bytes it
                // is refused, unless its own size is within the limit in pixels (when decoding
                // it whole would hold as much).
                const std::int64_t ownPixels = std::int64_t(header.width) * header.height;
                if (ownPixels > MaximumScaledSourcePixels ||
                    (jpeg.progressive_mode && coefficientBytes(jpeg) > MaximumPictureBytes &&
                     ownPixels > MaximumPicturePixels))
                    throw PictureDecodeError(PictureError::TooLarge,
                                             "JPEG: " + std::to_string(header.width) + " x " +
                                                 std::to_string(header.height) +
                                                 " pixels is too large even to shrink");
            }
            *bitmap = throughShrinker ? allocateJpegBitmap(shownWidth, shownHeight)
                                      : allocateJpegBitmap(outputWidth, outputHeight);
            if (throughShrinker) scaling->shrinker->start(outputWidth, outputHeight, bitmap);
        } catch (...) {
            library.jpeg_destroy_decompress(&jpeg);
            throw;
        }
        library.jpeg_start_decompress(&jpeg);
        while (jpeg.output_scanline < jpeg.output_height) {
            JSAMPROW row =
                throughShrinker ? scaling->shrinker->row() : bitmap->row(int(jpeg.output_scanline));
            library.jpeg_read_scanlines(&jpeg, &row, 1);
            if (cmyk) convertCmykRow(row, outputWidth, jpeg.saw_Adobe_marker);
            if (throughShrinker) scaling->shrinker->addRow();
        }
        library.jpeg_finish_decompress(&jpeg);
        if (throughShrinker) scaling->shrinker->finish();
    }
    library.jpeg_destroy_decompress(&jpeg);
    return true;
}

[[noreturn]] void fail(const JpegErrors& errors) {
    throw PictureDecodeError(errors.truncated ? PictureError::Truncated : PictureError::Corrupt,
                             std::string("JPEG: ") + errors.message);
}

bool sniff(std::string_view bytes) {
    return bytes.starts_with("\xFF\xD8\xFF");
}

Picture decode(std::string_view bytes) {
    JpegErrors errors;
    JpegHeader header;
    Bitmap bitmap;
    if (!readJpeg(bytes, errors, header, &bitmap)) fail(errors);
    bitmap.setSourceBitsPerPixel(8 * header.components);
    return stillPicture(PictureFormat::Jpeg, std::move(bitmap));
}

Picture decodeShownAt(std::string_view bytes, int width, int height) {
    JpegErrors errors;
    JpegHeader header;
    Bitmap bitmap;
    RowShrinker shrinker;
    JpegScaling scaling{width, height, &shrinker};
    if (!readJpeg(bytes, errors, header, &bitmap, &scaling)) fail(errors);
    bitmap.setSourceBitsPerPixel(8 * header.components);
    return stillPicture(PictureFormat::Jpeg, std::move(bitmap));
}

PictureInfo readInfo(std::string_view bytes) {
    JpegErrors errors;
    JpegHeader header;
    if (!readJpeg(bytes, errors, header, nullptr)) fail(errors);
    PictureInfo info;
    info.width = header.width;
    info.height = header.height;
    info.bitsPerPixel = 8 * header.components;
    return info;
}

} // namespace

const PictureFormatDecoder jpegDecoder{PictureFormat::Jpeg, sniff, decode, readInfo, decodeShownAt};

} // namespace tomelet
