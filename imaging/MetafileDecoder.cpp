// Windows metafiles (WMF, EMF) are drawing records, not pixels. Their size comes from the
// header (a placeable WMF's bounding box, a plain WMF's SetWindowExt record, an EMF's frame,
// each at 96 dots per inch) without playing anything; decoding plays the records onto a
// transparent bitmap of that size (WmfPlayer.cpp, EmfPlayer.cpp), and a metafile shown at
// another size is played at that size, so its lines stay sharp.
#include "imaging/ByteReader.h"
#include "imaging/MetafileCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tomelet {
namespace {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr int ScreenDotsPerInch = 96;
constexpr std::uint16_t SetWindowExtent = 0x020C;
constexpr std::uint32_t EmfHeaderRecord = 1;
constexpr std::uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr int HundredthsOfMillimetrePerInch = 2540;

bool isPlainWmf(std::string_view bytes) {
    const ByteReader reader(bytes, "WMF");
    return reader.has(0, 18) && (reader.u16(0) == 1 || reader.u16(0) == 2) && reader.u16(2) == 9 &&
           (reader.u16(4) == 0x0100 || reader.u16(4) == 0x0300);
}

bool sniffWmf(std::string_view bytes) {
    return (bytes.size() >= 22 && ByteReader(bytes, "WMF").u32(0) == PlaceableKey) ||
           isPlainWmf(bytes);
}

bool sniffEmf(std::string_view bytes) {
    const ByteReader reader(bytes, "EMF");
    return reader.has(0, 44) && reader.u32(0) == EmfHeaderRecord && reader.u32(40) == EmfSignature;
}

PictureInfo wmfInfo(std::string_view bytes) {
    const ByteReader reader(bytes, "WMF");
    PictureInfo info;
    info.bitsPerPixel = 32;
    info.hasTransparency = true;
    if (reader.u32(0) == PlaceableKey) {
        const std::int64_t inch = reader.u16(14) ? reader.u16(14) : 1440;
        // Rounded, as the EMF frame: writers give a box of 200 pixels at 1200 units per inch
        // as 2499 units, its last unit left out.
        const auto pixels = [inch](std::int64_t units) {
            return int((std::abs(units) * ScreenDotsPerInch + inch / 2) / inch);
        };
        info.width = pixels(std::int64_t(reader.i16(10)) - reader.i16(6));
        info.height = pixels(std::int64_t(reader.i16(12)) - reader.i16(8));
        return info;
    }
    // Without a placeable header, the window extent is the only size there is.
    std::size_t offset = std::size_t(reader.u16(2)) * 2;
    while (reader.has(offset, 6)) {
        const std::uint32_t words = reader.u32(offset);
        const std::uint16_t function = reader.u16(offset + 4);
        if (function == SetWindowExtent) {
            info.height = std::abs(reader.i16(offset + 6));
            info.width = std::abs(reader.i16(offset + 8));
            return info;
        }
        if (words < 3 || function == 0) break;
        offset += std::size_t(words) * 2;
    }
    reader.fail(PictureError::Unsupported, "no placeable header and no window extent");
}

PictureInfo emfInfo(std::string_view bytes) {
    const ByteReader reader(bytes, "EMF");
    PictureInfo info;
    info.bitsPerPixel = 32;
    info.hasTransparency = true;
    const std::int64_t frameWidth = std::int64_t(reader.i32(32)) - reader.i32(24);
    const std::int64_t frameHeight = std::int64_t(reader.i32(36)) - reader.i32(28);
    // Rounded: a frame of 64 pixels is 1693.33 hundredths of a millimetre, written as 1693.
    const std::int64_t width =
        (frameWidth * ScreenDotsPerInch + HundredthsOfMillimetrePerInch / 2) /
        HundredthsOfMillimetrePerInch;
    const std::int64_t height =
        (frameHeight * ScreenDotsPerInch + HundredthsOfMillimetrePerInch / 2) /
        HundredthsOfMillimetrePerInch;
    if (width <= 0 || height <= 0 || width > MaximumPicturePixels || height > MaximumPicturePixels)
        reader.fail(PictureError::Corrupt,
                    "frame of " + std::to_string(frameWidth) + " x " + std::to_string(frameHeight));
    info.width = int(width);
    info.height = int(height);
    return info;
}

// The size a metafile is drawn at when shown at width x height: that size, vectors drawn
// crisp at it (larger than the picture too), shrunk keeping its shape where it holds more
// than MaximumPicturePixels or is wider or taller than a canvas can be.
void shownSize(int& width, int& height) {
    constexpr double MostSide = 32767;
    double scale = 1;
    const double pixels = double(width) * height;
    if (pixels > double(MaximumPicturePixels))
        scale = std::sqrt(double(MaximumPicturePixels) / pixels);
    scale = std::min({scale, MostSide / width, MostSide / height});
    if (scale < 1) {
        width = std::max(1, int(width * scale));
        height = std::max(1, int(height * scale));
    }
}

template <Bitmap (*Draw)(std::string_view, int, int), PictureInfo (*Info)(std::string_view),
          PictureFormat Format>
Picture decodeMetafile(std::string_view bytes) {
    const PictureInfo info = Info(bytes);
    // Refuses sizes no picture has before anything is played.
    allocateBitmap(info.width, info.height, Format == PictureFormat::Wmf ? "WMF" : "EMF");
    return stillPicture(Format, Draw(bytes, info.width, info.height));
}

template <Bitmap (*Draw)(std::string_view, int, int), PictureInfo (*Info)(std::string_view),
          PictureFormat Format>
Picture decodeMetafileShownAt(std::string_view bytes, int width, int height) {
    const PictureInfo info = Info(bytes);
    if (info.width <= 0 || info.height <= 0)
        throw PictureDecodeError(PictureError::Corrupt,
                                 std::string(Format == PictureFormat::Wmf ? "WMF" : "EMF") +
                                     ": a picture without area");
    shownSize(width, height);
    return stillPicture(Format, Draw(bytes, width, height));
}

} // namespace

const PictureFormatDecoder wmfDecoder{PictureFormat::Wmf, sniffWmf,
                                      decodeMetafile<drawWmf, wmfInfo, PictureFormat::Wmf>, wmfInfo,
                                      decodeMetafileShownAt<drawWmf, wmfInfo, PictureFormat::Wmf>};

const PictureFormatDecoder emfDecoder{PictureFormat::Emf, sniffEmf,
                                      decodeMetafile<drawEmf, emfInfo, PictureFormat::Emf>, emfInfo,
                                      decodeMetafileShownAt<drawEmf, emfInfo, PictureFormat::Emf>};

} // namespace tomelet
