/*
 * Checks a cartoon file's header and cuts the picture it holds into equal frames. readCartoonFile
 * checks the length, the signature, the picture offset and the frame count, then returns a view of
 * the picture's bytes. loadCartoonFrames calls it, decodes that picture, gets the frame width from
 * cartoonFrameWidth and copies each frame's columns row by row. Where the sheet has no alpha of
 * its own, it also clears the alpha of pixels that match the key colour.
 */
#include "services/media/CartoonFile.h"

#include "imaging/LoadPicture.h"

#include <cstring>

namespace tomelet {
namespace {

constexpr std::uint16_t Signature = 0x4E53;
constexpr std::size_t HeaderSize = 12;

// Builds the value from the highest byte down, so the byte at `at` ends up lowest: bytes 0x34 0x12
// with size 2 give 0x1234. The caller must keep `at + size` within `bytes`.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

} // namespace

std::optional<CartoonFile> readCartoonFile(std::string_view bytes, std::string& error) {
    if (bytes.size() < HeaderSize) {
        error = "The cartoon file is cut short in its header.";
        return std::nullopt;
    }
    if (littleEndian(bytes, 0, 2) != Signature) {
        error = "The file is no cartoon: its signature is wrong.";
        return std::nullopt;
    }
    // The offset sits in bytes 2 to 5 and the frame count in bytes 10 and 11; bytes 6 to 9 are not
    // read.
    const std::uint32_t offset = littleEndian(bytes, 2, 4);
    const std::uint32_t frames = littleEndian(bytes, 10, 2);
    // An offset inside the header or at or past the end is refused, so the picture always has at
    // least one byte.
    if (offset < HeaderSize || offset >= bytes.size()) {
        error = "The cartoon file's picture lies outside the file.";
        return std::nullopt;
    }
    if (frames == 0) {
        error = "The cartoon file has no frames.";
        return std::nullopt;
    }
    // The picture is a view into the caller's bytes, so those bytes must outlive the result.
    return CartoonFile{int(frames), bytes.substr(offset)};
}

int cartoonFrameWidth(int pictureWidth, int frames) {
    // Integer division drops the remainder: 100 pixels and 3 frames give 33, and the rightmost
    // column is never copied.
    if (frames <= 0 || pictureWidth < frames) return 0;
    return pictureWidth / frames;
}

std::optional<std::vector<Bitmap>> loadCartoonFrames(std::string_view bytes, std::string& error) {
    const std::optional<CartoonFile> cartoon = readCartoonFile(bytes, error);
    if (!cartoon) return std::nullopt;
    const PictureResult decoded = loadPicture(cartoon->picture);
    if (!decoded.succeeded()) {
        error = "The cartoon's picture cannot be read: " + decoded.message;
        return std::nullopt;
    }
    const Bitmap& sheet = decoded.picture.bitmap();
    const int width = cartoonFrameWidth(sheet.width(), cartoon->frames);
    if (width == 0) {
        error = "The cartoon's picture is narrower than its frame count.";
        return std::nullopt;
    }
    const bool keyed = !sheet.hasAlpha();
    const int key = sheet.ownTransparentColour();
    std::vector<Bitmap> frames;
    for (int frame = 0; frame < cartoon->frames; ++frame) {
        Bitmap bitmap(width, sheet.height());
        for (int y = 0; y < sheet.height(); ++y) {
            // Each row copies `width` pixels of 4 bytes, starting at the frame's first column in
            // the sheet.
            std::memcpy(bitmap.row(y), sheet.pixel(frame * width, y), std::size_t(width) * 4);
            if (!keyed) continue;
            for (int x = 0; x < width; ++x) {
                std::uint8_t* pixel = bitmap.pixel(x, y);
                // The first three bytes of the pixel are packed low to high and compared with the
                // key colour; a match becomes fully transparent.
                if ((pixel[0] | pixel[1] << 8 | pixel[2] << 16) == key) pixel[3] = 0;
            }
        }
        // Every frame is marked as having alpha, whether or not it was keyed.
        bitmap.setHasAlpha(true);
        frames.push_back(std::move(bitmap));
    }
    return frames;
}

} // namespace tomelet
