#include "imaging/ByteReader.h"
#include "imaging/DibReader.h"

namespace tomelet {
namespace {

constexpr std::size_t FileHeaderSize = 14;

bool sniff(std::string_view bytes) {
    // "BA" begins an OS/2 bitmap array, whose first entry is a whole bitmap file.
    return bytes.size() >= FileHeaderSize + 4 &&
           (bytes.starts_with("BM") || bytes.starts_with("BA"));
}

// The bitmap file within `bytes`: itself, or an OS/2 array's first bitmap.
std::string_view bitmapFile(std::string_view bytes) {
    if (bytes.starts_with("BA")) return ByteReader(bytes, "BMP").rest(FileHeaderSize);
    return bytes;
}

DibLayout layoutOf(const ByteReader& file) {
    DibLayout layout;
    const std::uint32_t pixelOffset = file.u32(10);
    const std::uint32_t headerSize = file.u32(FileHeaderSize);
    // A pixel offset inside the header is wrong; the pixels then follow the palette.
    if (pixelOffset >= FileHeaderSize + headerSize)
        layout.pixelOffset = pixelOffset - FileHeaderSize;
    return layout;
}

Picture decode(std::string_view bytes) {
    const ByteReader file(bitmapFile(bytes), "BMP");
    if (file.slice(0, 2) != "BM") file.fail(PictureError::Corrupt, "no bitmap in the array");
    return stillPicture(PictureFormat::Bmp, decodeDib(file.rest(FileHeaderSize), layoutOf(file)));
}

PictureInfo readInfo(std::string_view bytes) {
    const ByteReader file(bitmapFile(bytes), "BMP");
    if (file.slice(0, 2) != "BM") file.fail(PictureError::Corrupt, "no bitmap in the array");
    return readDibInfo(file.rest(FileHeaderSize), layoutOf(file));
}

} // namespace

const PictureFormatDecoder bmpDecoder{PictureFormat::Bmp, sniff, decode, readInfo};

} // namespace tomelet
