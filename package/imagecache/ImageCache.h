#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Region.h"
#include "package/InputStream.h"
#include "package/Package.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// Colour arguments of GetImage with a meaning of their own.
namespace RegionColour {
// The picture's own transparent colour: its bottom-left pixel.
inline constexpr int Own = 536870912;
inline constexpr int None = 536870911;
} // namespace RegionColour

// The size a picture is decoded for: the size it is shown at, so a large picture shown small
// is decoded small (see loadPictureShownAt). 0 x 0 (the default): the picture's own size.
struct ShownSize {
    int width = 0;
    int height = 0;

    bool isOwn() const { return width <= 0 || height <= 0; }
    bool operator==(const ShownSize&) const = default;
};

// One cached picture.
struct CacheRec {
    std::string name; // as requested: package name or disk path
    // The size it was decoded for; with the name, the entry's key.
    ShownSize shownAt;
    std::unique_ptr<Bitmap> image;
    // The image is the picture at its own size: decoded for its own size, or shown at a size
    // larger than it along both axes. Such an entry also serves every request it would answer
    // alike.
    bool ownSize = false;
    std::size_t bytes = 0; // the decoded pixels
    int regionWidth = 0;   // the size and colour the region was built for
    int regionHeight = 0;
    int regionColour = 0;
    bool regionBuilt = false; // a region that came out empty is not built again
    std::optional<Region> region;
    // The disk file's modification time (nanoseconds) when the picture came from disk; 0 for
    // package entries and streams.
    std::int64_t fileTime = 0;
    std::string filePath; // native, for the modification time check
    bool hasAlpha = false;
    // How many callers hold the picture. A count rather than a mark, so one holder's release
    // cannot free a picture another holder still shows.
    int inUse = 0;
};

struct CachedImage {
    const Bitmap* image = nullptr;
    const Region* region = nullptr; // none: the caller treats the picture as rectangular
};

struct PictureSize {
    int width = 0;
    int height = 0;
    bool hasTransparency = false;
};

// Turns a picture file's bytes into the bitmap the cache keeps; `name` tells the format where
// the content does not. Returns none, or throws, when the bytes are no picture it can read.
using BitmapDecoder =
    std::function<std::unique_ptr<Bitmap>(std::string_view bytes, std::string_view name)>;

// Like BitmapDecoder, for the picture shown at `shownAt`: the bitmap is no larger than that.
using ShownBitmapDecoder = std::function<std::unique_ptr<Bitmap>(
    std::string_view bytes, std::string_view name, ShownSize shownAt)>;

// The player's decoder: the picture decoders' first frame, none where they fail (a picture
// beyond the decoded-size limit, MaximumPicturePixels, among them).
std::unique_ptr<Bitmap> decodeFirstFrame(std::string_view bytes, std::string_view name);
// The same, decoded for the size shown (loadPictureShownAt).
std::unique_ptr<Bitmap> decodeFirstFrameShownAt(std::string_view bytes, std::string_view name,
                                                ShownSize shownAt);

// Decoded pictures by file name and size shown, most recently used first, so buttons,
// wallpapers and shapes are decoded (and their regions built) once.
//
// The cache is bounded twice: by count (its capacity, CACHESIZE) and by the bytes of its
// decoded pixels (its byte budget, DefaultByteBudget). When a new picture makes either pass
// its bound, the least recently used pictures nobody holds leave until both are kept again;
// the picture just decoded always stays, so the cache holds at most its budget plus that one
// picture (itself within MaximumPictureBytes), plus held pictures.
class ImageCache {
public:
    static constexpr int DefaultCapacity = 30;
    static constexpr int MinimumCapacity = 1;
    static constexpr int MaximumCapacity = 100;
    // 256 MiB of decoded pixels: two pictures of the largest decoded size, or about thirty
    // full-screen pictures at 1920 x 1080.
    static constexpr std::size_t DefaultByteBudget = std::size_t(256) << 20;

    // A decoder that knows only the picture's own size: pictures shown smaller are decoded
    // whole and then shrunk.
    ImageCache(Package& package, BitmapDecoder decoder);
    ImageCache(Package& package, ShownBitmapDecoder decoder);
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The player's cache, over the open package and the image library.
    static ImageCache& instance();

    // The picture `name` from `stream` when given, else from the package entry, else from the
    // disk file; none when empty or undecodable. Width or height -1 asks for the region at
    // the picture's own size. With `lock` the caller holds the picture until ReleaseImage.
    // The image and region belong to the cache. `shownAt`, when given, is the size the
    // picture is shown at: a larger picture is decoded no larger than that (and cached apart
    // from the same picture at other sizes), so callers that stretch or fit a picture to an
    // area pass the area's size.
    std::optional<CachedImage> GetImage(std::string_view name, InputStream* stream, bool lock,
                                        int regionColour, int width, int height,
                                        ShownSize shownAt = {});
    // Ends one hold of the picture that `image` belongs to.
    void ReleaseImage(const Bitmap* image);
    // A new capacity (clamped to 1..100) empties the cache.
    void SetCapacity(int capacity);
    // The bound on decoded bytes (DefaultByteBudget unless set; tests set small ones). Takes
    // effect at the next picture decoded.
    void SetByteBudget(std::size_t bytes) { byteBudget_ = bytes; }
    void Clear();
    // The bytes of the picture file `name`: the package entry, else the disk file found as
    // every publication file name is; none when neither can be read. For pictures held whole
    // outside the cache, such as the frames of an animation.
    std::optional<std::string> ReadPictureBytes(std::string_view name);
    // Width, height and transparency without decoding or caching: from the package directory
    // for entries, from the header for disk files.
    std::optional<PictureSize> ImageInfo(std::string_view name);

    int capacity() const { return capacity_; }
    std::size_t count() const { return entries_.size(); }
    std::size_t byteBudget() const { return byteBudget_; }
    // The decoded bytes of the pictures in the cache (not of those only held after leaving).
    std::size_t bytes() const { return bytes_; }

private:
    using Entry = std::list<CacheRec>::iterator;

    struct PictureFile {
        std::string bytes;
        std::string diskPath; // native; empty for a package entry
    };

    std::optional<Entry> find(std::string_view name, ShownSize shownAt);
    std::optional<PictureFile> readPictureFile(std::string_view name);
    bool load(CacheRec& entry, InputStream* stream);
    void remove(Entry entry);
    // Removes the least recently used entry nobody holds, other than `spared`; false when
    // there is none.
    bool evictOne(Entry spared);
    // Evicts until count and bytes are within their bounds, sparing the head (the picture just
    // decoded), or until only held pictures are left.
    void keepWithinBounds();
    const Region* regionFor(CacheRec& entry, int colour, int width, int height) const;

    Package& package_;
    ShownBitmapDecoder decoder_;
    int capacity_ = DefaultCapacity;
    std::size_t byteBudget_ = DefaultByteBudget;
    std::size_t bytes_ = 0;
    std::list<CacheRec> entries_;
    // Entries that left the cache (a changed file, Clear) while callers still held them; freed
    // at their last ReleaseImage.
    std::list<CacheRec> released_;
};

} // namespace tomelet
