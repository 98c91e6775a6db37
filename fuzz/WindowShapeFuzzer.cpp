// Arbitrary bytes as the picture a window or object takes its shape from. The first byte picks
// the transparent colour and whether the rest is a picture file or a raw pixel map (to reach
// shapes no decoder makes); the next two pick the size the shape is built for. The region must
// hold exactly the pixels whose colour differs from the transparent one.
#include "imaging/LoadPicture.h"
#include "imaging/Region.h"
#include "package/Package.h"
#include "package/imagecache/ImageCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace tomelet;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Larger pictures are shaped at a smaller size, so every run stays short.
constexpr std::int64_t MostCheckedPixels = 256 * 256;
constexpr int RawColours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00};

int colourOf(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* pixel = bitmap.pixel(x, y);
    return pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
}

// `region` against the bitmap it was built from, pixel by pixel.
void checkShape(const Bitmap& bitmap, int colour, const std::optional<Region>& region) {
    const int transparent =
        colour == RegionColour::Own ? bitmap.ownTransparentColour() : colour & 0xFFFFFF;
    std::int64_t opaque = 0;
    Rectangle around{bitmap.width(), bitmap.height(), 0, 0};
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const bool inside = colourOf(bitmap, x, y) != transparent;
            check(!region || region->contains(x, y) == inside);
            if (!inside) continue;
            ++opaque;
            around = {std::min(around.left, x), std::min(around.top, y),
                      std::max(around.right, x + 1), std::max(around.bottom, y + 1)};
        }
    check(region.has_value() == (opaque > 0));
    if (!region) return;
    check(region->area() == opaque && region->bounds() == around);
    const std::vector<Rectangle> rectangles = region->rectangles();
    check(Region(rectangles) == *region);
    // Every other rectangle, united with the rest: bands that interleave merge back.
    std::vector<Rectangle> halves[2];
    for (std::size_t index = 0; index < rectangles.size(); ++index)
        halves[index % 2].push_back(rectangles[index]);
    check(Region(halves[1]).united(Region(halves[0])) == *region);
}

Bitmap rawBitmap(int width, std::string_view bytes) {
    const int height = static_cast<int>(std::min<std::size_t>(bytes.size() / width, 64));
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int colour = RawColours[bytes[y * width + x] & 3];
            std::uint8_t* pixel = bitmap.pixel(x, y);
            pixel[0] = colour & 0xFF;
            pixel[1] = (colour >> 8) & 0xFF;
            pixel[2] = (colour >> 16) & 0xFF;
            pixel[3] = 255;
        }
    return bitmap;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t mode = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    const int colours[] = {RegionColour::Own, 0xFFFFFF, 0x000000, 0x0000FF};
    const int colour = colours[mode & 3];

    if (mode & 0x80) {
        const Bitmap bitmap = rawBitmap(data[1] % 64 + 1, bytes);
        checkShape(bitmap, colour, RegionFromBitmap(bitmap, colour));
        return 0;
    }

    // The player's way: decoded once into the image cache, the shape built on request.
    Package package;
    ImageCache cache(package, decodeFirstFrame);
    static constexpr std::string_view Names[] = {"shape.bmp", "shape.png", "shape.gif",
                                                 "shape.tga", "shape.pcx", "shape.ico"};
    const std::string_view name = Names[(mode >> 2) % std::size(Names)];
    MemoryInputStream stream(bytes);
    const std::optional<CachedImage> decoded =
        cache.GetImage(name, &stream, false, RegionColour::None, -1, -1);
    if (!decoded) return 0;
    check(decoded->region == nullptr);
    const Bitmap& image = *decoded->image;
    const bool small = std::int64_t(image.width()) * image.height() <= MostCheckedPixels;
    const int width = data[1] == 0 && small ? -1 : data[1] % 64 + 1;
    const int height = data[2] == 0 && small ? -1 : data[2] % 64 + 1;
    const std::optional<CachedImage> shaped =
        cache.GetImage(name, nullptr, false, colour, width, height);
    check(shaped && shaped->image == decoded->image);
    if (image.hasAlpha() || image.isBadlyDecoded()) {
        check(shaped->region == nullptr);
        return 0;
    }
    // -1 is the picture's own size; one-bit pictures are resampled even at their own size.
    const int shapeWidth = width < 0 ? image.width() : width;
    const int shapeHeight = height < 0 ? image.height() : height;
    const bool asDecoded = shapeWidth == image.width() && shapeHeight == image.height() &&
                           image.sourceBitsPerPixel() > 1;
    const Bitmap shapedFrom = asDecoded ? image : resample(image, shapeWidth, shapeHeight);
    checkShape(shapedFrom, colour,
               shaped->region ? std::optional<Region>(*shaped->region) : std::nullopt);
    return 0;
}
