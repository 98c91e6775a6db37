/*
 * Finds the format of a picture's bytes and routes them to that format's decoder. Detection tries
 * each decoder's signature test in a fixed order and then falls back to the extension of a name
 * hint. decodeWith and readPictureInfo turn PictureDecodeError and std::bad_alloc into result
 * codes: a failed picture still carries one frame holding builtInBitmap(), and a failed info
 * carries a default PictureInfo. The file loaders cap how much they read, and readPictureInfoFile
 * reads a header-sized prefix first, reading further only when that prefix proved too short. The
 * file also holds allocateBitmap, wholePictureFrame and stillPicture, which the decoders use to
 * build their results under the shared size limits.
 */
#include "imaging/LoadPicture.h"

#include "imaging/PictureFormatDecoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <new>
#include <optional>

namespace tomelet {
namespace {

// Formats with a signature come first, the weakest signature (PCX) last; TGA has none.
const std::array<const PictureFormatDecoder*, 11> decoders = {
    &pngDecoder,  &jpegDecoder, &gifDecoder, &bmpDecoder, &icoDecoder, &curDecoder,
    &tiffDecoder, &wmfDecoder,  &emfDecoder, &pcxDecoder, &tgaDecoder};

// One row of the extension table. The extension is lowercase and has no dot.
struct ExtensionFormat {
    std::string_view extension;
    PictureFormat format;
};

// Matched exactly against the lowered extension, so every entry here must be lowercase; several
// extensions may name one format.
constexpr ExtensionFormat ExtensionFormats[] = {
    {"bmp", PictureFormat::Bmp},   {"dib", PictureFormat::Bmp},   {"rle", PictureFormat::Bmp},
    {"ico", PictureFormat::Ico},   {"cur", PictureFormat::Cur},   {"png", PictureFormat::Png},
    {"jpg", PictureFormat::Jpeg},  {"jpeg", PictureFormat::Jpeg}, {"jpe", PictureFormat::Jpeg},
    {"jfif", PictureFormat::Jpeg}, {"gif", PictureFormat::Gif},   {"tif", PictureFormat::Tiff},
    {"tiff", PictureFormat::Tiff}, {"pcx", PictureFormat::Pcx},   {"tga", PictureFormat::Tga},
    {"vda", PictureFormat::Tga},   {"icb", PictureFormat::Tga},   {"vst", PictureFormat::Tga},
    {"wmf", PictureFormat::Wmf},   {"emf", PictureFormat::Emf},
};

// For "Images/Cover.JPG" the directory is cut at the last slash or backslash, "JPG" is taken after
// the last dot and lowered to "jpg", and Jpeg is returned. A name with no dot, such as "tga", is
// matched whole. "book.tar.gz" gives "gz" and Unknown.
PictureFormat formatFromName(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
    const std::size_t dot = name.rfind('.');
    std::string_view extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
    std::string lowered(extension);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const ExtensionFormat& entry : ExtensionFormats)
        if (entry.extension == lowered) return entry.format;
    return PictureFormat::Unknown;
}

// Returns null when no listed decoder has the format; callers report this as UnknownFormat.
const PictureFormatDecoder* decoderFor(PictureFormat format) {
    for (const PictureFormatDecoder* decoder : decoders)
        if (decoder->format == format) return decoder;
    return nullptr;
}

// Callers always get a showable picture: one still frame of the broken-picture bitmap with format
// Unknown.
PictureResult failure(PictureError code, std::string message) {
    PictureResult result;
    result.picture = stillPicture(PictureFormat::Unknown, builtInBitmap());
    result.error = code;
    result.message = std::move(message);
    return result;
}

// The info is left at its defaults: zero size and Unknown format.
PictureInfoResult infoFailure(PictureError code, std::string message) {
    PictureInfoResult result;
    result.error = code;
    result.message = std::move(message);
    return result;
}

// Reads at most `limit` bytes of the file; none when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes;
    std::array<char, 65536> buffer;
    while (bytes.size() < limit) {
        // Each read is capped by what the limit still allows, so the result never exceeds limit
        // bytes.
        file.read(buffer.data(), std::streamsize(std::min(buffer.size(), limit - bytes.size())));
        bytes.append(buffer.data(), std::size_t(file.gcount()));
        // A short read at end of file sets the stream's fail state; it ends the loop without being
        // an error.
        if (!file) break;
    }
    // Only bad() counts as a read failure; reaching end of file still returns the bytes read.
    if (file.bad()) return std::nullopt;
    return bytes;
}

// Whole picture files larger than this are refused rather than read into memory.
constexpr std::size_t MaximumPictureFileBytes = std::size_t(1) << 30;
// Headers of every format we read lie well within this; JPEG and TIFF may need more, and
// are then read whole.
constexpr std::size_t HeaderBytes = 1 << 20;

} // namespace

// The first decoder whose sniff accepts the bytes wins, so the order of decoders decides between
// overlapping signatures. Decoders with no sniff (TGA) are reached only through the name.
PictureFormat detectPictureFormat(std::string_view bytes, std::string_view nameHint) {
    for (const PictureFormatDecoder* decoder : decoders)
        if (decoder->sniff && decoder->sniff(bytes)) return decoder->format;
    return formatFromName(nameHint);
}

Bitmap allocateBitmap(std::int64_t width, std::int64_t height, std::string_view formatName) {
    // A zero or negative side is Corrupt, for example 0 x 10.
    if (width <= 0 || height <= 0)
        throw PictureDecodeError(PictureError::Corrupt, std::string(formatName) + ": size " +
                                                            std::to_string(width) + " x " +
                                                            std::to_string(height));
    // The product is computed only when both sides are within the limit, because || stops at the
    // first true test.
    if (width > MaximumPicturePixels || height > MaximumPicturePixels ||
        width * height > MaximumPicturePixels)
        throw PictureDecodeError(PictureError::TooLarge,
                                 std::string(formatName) + ": " + std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels is too large");
    return Bitmap(int(width), int(height));
}

PictureFrame wholePictureFrame(Bitmap bitmap) {
    PictureFrame frame;
    // The frame covers the whole bitmap at left 0, top 0; its size is read before the bitmap is
    // moved.
    frame.width = bitmap.width();
    frame.height = bitmap.height();
    frame.bitmap = std::move(bitmap);
    return frame;
}

Picture stillPicture(PictureFormat format, Bitmap bitmap) {
    Picture picture;
    picture.format = format;
    picture.frames.push_back(wholePictureFrame(std::move(bitmap)));
    return picture;
}

namespace {

// Finds the decoder for `bytes` and runs `decode` with it, turning its failures into results.
template <typename Decode>
PictureResult decodeWith(std::string_view bytes, std::string_view nameHint, Decode decode) {
    // Empty input is Truncated before any sniffing, so no sniff sees zero bytes.
    if (bytes.empty()) return failure(PictureError::Truncated, "the picture is empty");
    const PictureFormatDecoder* decoder = decoderFor(detectPictureFormat(bytes, nameHint));
    if (!decoder)
        return failure(PictureError::UnknownFormat,
                       "not a picture format we read: \"" + std::string(nameHint) + "\"");
    try {
        PictureResult result;
        result.picture = decode(*decoder);
        // The result's format is always the detected decoder's, whatever decode stored.
        result.picture.format = decoder->format;
        return result;
    } catch (const PictureDecodeError& error) {
        return failure(error.code(), error.what());
    } catch (const std::bad_alloc&) {
        // Any other exception is not caught and reaches the caller.
        return failure(PictureError::TooLarge, "out of memory while decoding");
    }
}

} // namespace

PictureResult loadPicture(std::string_view bytes, std::string_view nameHint) {
    return decodeWith(bytes, nameHint, [bytes](const PictureFormatDecoder& decoder) {
        return decoder.decode(bytes);
    });
}

PictureResult loadPictureShownAt(std::string_view bytes, std::string_view nameHint, int width,
                                 int height) {
    // A non-positive width or height means no display size, so the picture is decoded whole.
    if (width <= 0 || height <= 0) return loadPicture(bytes, nameHint);
    return decodeWith(bytes, nameHint, [&](const PictureFormatDecoder& decoder) {
        if (decoder.decodeShownAt) return decoder.decodeShownAt(bytes, width, height);
        // Formats without a scaled decoder are decoded at their own size, and only the first frame
        // is shrunk; the other frames are dropped and the loop count falls back to 1.
        Picture whole = decoder.decode(bytes);
        return stillPicture(decoder.format, shrink(whole.frames.front().bitmap, width, height));
    });
}

PictureResult loadPictureFile(const std::filesystem::path& path) {
    // Reading one byte past the limit tells a file of exactly 1 GiB (accepted) from a larger one
    // (TooLarge) without reading all of it.
    const std::optional<std::string> bytes = readFileBytes(path, MaximumPictureFileBytes + 1);
    if (!bytes) return failure(PictureError::Unreadable, "cannot read " + path.string());
    if (bytes->size() > MaximumPictureFileBytes)
        return failure(PictureError::TooLarge, path.string() + " is too large for a picture");
    // The file name is passed as the hint, so a TGA file is found by its extension.
    return loadPicture(*bytes, path.filename().string());
}

PictureInfoResult readPictureInfo(std::string_view bytes, std::string_view nameHint) {
    if (bytes.empty()) return infoFailure(PictureError::Truncated, "the picture is empty");
    const PictureFormatDecoder* decoder = decoderFor(detectPictureFormat(bytes, nameHint));
    if (!decoder)
        return infoFailure(PictureError::UnknownFormat,
                           "not a picture format we read: \"" + std::string(nameHint) + "\"");
    try {
        PictureInfoResult result;
        result.info = decoder->readInfo(bytes);
        result.info.format = decoder->format;
        return result;
    } catch (const PictureDecodeError& error) {
        return infoFailure(error.code(), error.what());
    } catch (const std::bad_alloc&) {
        return infoFailure(PictureError::TooLarge, "out of memory while reading the header");
    }
}

PictureInfoResult readPictureInfoFile(const std::filesystem::path& path) {
    // Only the first 1 MiB (1 << 20 bytes) is read at first, which holds every format's header in
    // most files.
    std::optional<std::string> bytes = readFileBytes(path, HeaderBytes);
    if (!bytes) return infoFailure(PictureError::Unreadable, "cannot read " + path.string());
    PictureInfoResult result = readPictureInfo(*bytes, path.filename().string());
    // A retry is made only when the prefix was full; if it was shorter, the whole file was already
    // read, and Truncated stands.
    if (result.error == PictureError::Truncated && bytes->size() == HeaderBytes) {
        // This read stops at MaximumPictureFileBytes with no extra byte, so a larger file is read
        // cut short and may still come back Truncated.
        bytes = readFileBytes(path, MaximumPictureFileBytes);
        if (!bytes) return infoFailure(PictureError::Unreadable, "cannot read " + path.string());
        result = readPictureInfo(*bytes, path.filename().string());
    }
    return result;
}

} // namespace tomelet
