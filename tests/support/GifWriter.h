#pragma once

#include <array>
#include <cstdint>
#include <gif_lib.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace tomelet::testing {

// One image of a GIF: palette indexes row by row over its area, and how long it stays.
struct GifFrameSpec {
    std::vector<std::uint8_t> indexes;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delayCentiseconds = 10;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
};

// A GIF89a file made by giflib's encoder, so tests can make the animations they need.
struct GifSpec {
    int width = 0;
    int height = 0;
    // Red, green, blue; a power of two of them, at least two.
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<GifFrameSpec> frames;
};

// A frame of the whole picture in one palette index.
inline GifFrameSpec solidGifFrame(int width, int height, std::uint8_t index,
                                  int delayCentiseconds = 10) {
    GifFrameSpec frame;
    frame.indexes.assign(std::size_t(width) * std::size_t(height), index);
    frame.width = width;
    frame.height = height;
    frame.delayCentiseconds = delayCentiseconds;
    return frame;
}

inline std::string writeGif(const GifSpec& spec) {
    std::string bytes;
    const auto write = [](GifFileType* gif, const GifByteType* data, int length) {
        static_cast<std::string*>(gif->UserData)
            ->append(reinterpret_cast<const char*>(data), std::size_t(length));
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, write, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    const auto check = [&](int result) {
        if (result == GIF_OK) return;
        EGifCloseFile(gif, &error);
        throw std::runtime_error("giflib could not write the test picture");
    };
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> colours;
    for (const auto& [red, green, blue] : spec.palette)
        colours.push_back({red, green, blue});
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    if (!map) throw std::runtime_error("the palette needs a power of two of colours");
    const int written = EGifPutScreenDesc(gif, spec.width, spec.height, map->BitsPerPixel, 0, map);
    GifFreeMapObject(map);
    check(written);
    for (const GifFrameSpec& frame : spec.frames) {
        GraphicsControlBlock control{frame.disposal, false, frame.delayCentiseconds,
                                     frame.transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension));
        check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false,
                               nullptr));
        std::vector<GifPixelType> row(std::size_t(frame.width));
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x)
                row[std::size_t(x)] = frame.indexes.at(std::size_t(y * frame.width + x));
            check(EGifPutLine(gif, row.data(), frame.width));
        }
    }
    if (EGifCloseFile(gif, &error) != GIF_OK)
        throw std::runtime_error("giflib could not finish the test picture");
    return bytes;
}

} // namespace tomelet::testing
