/*
 * Draws a 16 x 16 opaque sign, a grey frame round a red X on white, marked badly decoded;
 * builtInBitmap makes it once and returns that one object to every caller.
 */
#include "imaging/LoadPicture.h"

#include <cstdlib>

namespace tomelet {
namespace {

Bitmap drawBrokenPictureSign() {
    constexpr int Size = 16;
    Bitmap bitmap(Size, Size);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            std::uint8_t* pixel = bitmap.pixel(x, y);
            const bool border = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
            // The X: only x == y or x + y == 15, kept to columns 3 to 12.
            const bool cross = x > 2 && x < Size - 3 && (std::abs(x - y) <= 0 || x + y == Size - 1);
            const std::uint8_t red = border ? 128 : cross ? 224 : 255;
            const std::uint8_t other = border ? 128 : cross ? 0 : 255;
            pixel[0] = red;
            pixel[1] = other;
            pixel[2] = other;
            pixel[3] = 255;
        }
    bitmap.setBadlyDecoded(true);
    bitmap.setSourceBitsPerPixel(24);
    return bitmap;
}

} // namespace

const Bitmap& builtInBitmap() {
    static const Bitmap bitmap = drawBrokenPictureSign();
    return bitmap;
}

} // namespace tomelet
