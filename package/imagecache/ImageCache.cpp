/*
 * Keeps decoded pictures in a most-recently-used list keyed by name and shown size, reading their
 * bytes from a stream, a package entry or a disk file. GetImage asks find, which also drops
 * entries whose disk file changed; on a miss it loads the picture, puts it at the front and evicts
 * from the tail until count and bytes fit. It then builds or reuses the entry's region. Held
 * entries are never evicted: remove moves them to released_, where their last ReleaseImage frees
 * them. bytes_ sums only entries_.
 */
#include "package/imagecache/ImageCache.h"

#include "imaging/LoadPicture.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace tomelet {

namespace {

// Nanoseconds since the epoch; -1 when the file cannot be looked at, so a vanished file counts
// as changed.
std::int64_t modificationTime(const std::string& nativePath) {
    struct stat status {};
    if (::stat(nativePath.c_str(), &status) != 0) return -1;
    // Seconds and nanoseconds merge into one number: 2 s and 5 ns give 2000000005.
    return std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
}

std::optional<std::string> readWholeFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::string readWholeStream(InputStream& stream) {
    std::string bytes;
    char buffer[65536];
    while (const std::size_t count = stream.read(buffer, sizeof buffer))
        bytes.append(buffer, count);
    return bytes;
}

std::optional<PictureSize> sizeFromHeader(const PictureInfoResult& header) {
    if (!header.succeeded()) return std::nullopt;
    return PictureSize{header.info.width, header.info.height, header.info.hasTransparency};
}

} // namespace

std::unique_ptr<Bitmap> decodeFirstFrame(std::string_view bytes, std::string_view name) {
    PictureResult result = loadPicture(bytes, name);
    if (!result.succeeded()) return nullptr;
    // Only the first frame's bitmap is kept, moved out of the decoded picture.
    return std::make_unique<Bitmap>(std::move(result.picture.frames.front().bitmap));
}

std::unique_ptr<Bitmap> decodeFirstFrameShownAt(std::string_view bytes, std::string_view name,
                                                ShownSize shownAt) {
    PictureResult result = loadPictureShownAt(bytes, name, shownAt.width, shownAt.height);
    if (!result.succeeded()) return nullptr;
    return std::make_unique<Bitmap>(std::move(result.picture.frames.front().bitmap));
}

ImageCache::ImageCache(Package& package, BitmapDecoder decoder)
    : package_(package),
      decoder_([decoder = std::move(decoder)](std::string_view bytes, std::string_view name,
                                              ShownSize shownAt) {
          // The decoder knows no shown size, so the bitmap is shrunk afterwards only when it is
          // larger along either axis: 800 x 600 shown at 400 x 400 is shrunk, while 300 x 200 is
          // kept as it is.
          std::unique_ptr<Bitmap> bitmap = decoder(bytes, name);
          if (bitmap && !shownAt.isOwn() &&
              (bitmap->width() > shownAt.width || bitmap->height() > shownAt.height))
              *bitmap = shrink(*bitmap, shownAt.width, shownAt.height);
          return bitmap;
      }) {}

ImageCache::ImageCache(Package& package, ShownBitmapDecoder decoder)
    : package_(package), decoder_(std::move(decoder)) {}

ImageCache& ImageCache::instance() {
    // Built on first use, over the open package.
    static ImageCache cache(Package::instance(), decodeFirstFrameShownAt);
    return cache;
}

namespace {

// The entry's picture is the one a request for `shownAt` decodes.
bool answers(const CacheRec& entry, ShownSize shownAt) {
    if (entry.shownAt == shownAt) return true;
    // An own-size entry also serves a request at least as large along both axes: a 300 x 200
    // picture answers 400 x 400 and 300 x 200, but not 299 x 200.
    return entry.ownSize && (shownAt.isOwn() || (shownAt.width >= entry.image->width() &&
                                                 shownAt.height >= entry.image->height()));
}

} // namespace

std::optional<ImageCache::Entry> ImageCache::find(std::string_view name, ShownSize shownAt) {
    for (Entry entry = entries_.begin(); entry != entries_.end();) {
        if (!equalsIgnoreCase(entry->name, name) || !answers(*entry, shownAt)) {
            ++entry;
            continue;
        }
        // Entries from a package or a stream have no file path and are never checked again; a
        // vanished file reads as -1, so it never matches the stored time.
        if (entry->filePath.empty() || modificationTime(entry->filePath) == entry->fileTime)
            return entry;
        // The file was replaced while the publication runs: decode it again.
        remove(entry++);
    }
    return std::nullopt;
}

std::optional<ImageCache::PictureFile> ImageCache::readPictureFile(std::string_view name) {
    PackageResult<std::string> read = package_.reader().ReadEntryToMemory(name);
    if (read) return PictureFile{std::move(read).value(), {}};
    // Only a missing entry falls back to disk; any other package error yields none.
    if (!read.failedWith(PackageErrorKind::NotFound)) return std::nullopt;
    // Not in the package: a disk file, found the way every publication file name is.
    const PackageResult<DiskFile> found = package_.extractor().GetFile(name, false);
    if (!found) return std::nullopt;
    // The native path is kept so later modification checks look at the same file.
    std::string path = resolvePublicationPath(found->path);
    std::optional<std::string> contents = readWholeFile(path);
    if (!contents) return std::nullopt;
    return PictureFile{std::move(*contents), std::move(path)};
}

std::optional<std::string> ImageCache::ReadPictureBytes(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Exceptions from reading become none, so callers see no difference between a failed read and
    // a throw.
    try {
        std::optional<PictureFile> file = readPictureFile(name);
        if (!file) return std::nullopt;
        return std::move(file->bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ImageCache::load(CacheRec& entry, InputStream* stream) {
    std::string bytes;
    try {
        if (stream != nullptr) {
            // A stream entry keeps an empty file path, so find never checks it for changes.
            bytes = readWholeStream(*stream);
        } else {
            std::optional<PictureFile> file = readPictureFile(entry.name);
            if (!file) return false;
            bytes = std::move(file->bytes);
            entry.filePath = std::move(file->diskPath);
            if (!entry.filePath.empty()) entry.fileTime = modificationTime(entry.filePath);
        }
        entry.image = decoder_(bytes, entry.name, entry.shownAt);
    } catch (const std::exception&) {
        return false;
    }
    // A failed or empty decode leaves the entry unused: GetImage adds nothing and leaves bytes_ as
    // it was.
    if (entry.image == nullptr || entry.image->isEmpty()) return false;
    entry.hasAlpha = entry.image->hasAlpha();
    entry.bytes = entry.image->pixels().size();
    // Smaller than the shown size along both axes means the decoder returned the own size: 300 x
    // 200 decoded for 400 x 400 is own-size, while 400 x 300 is not, as its width equals the shown
    // width.
    entry.ownSize = entry.shownAt.isOwn() || (entry.image->width() < entry.shownAt.width &&
                                              entry.image->height() < entry.shownAt.height);
    return true;
}

std::optional<CachedImage> ImageCache::GetImage(std::string_view name, InputStream* stream,
                                                bool lock, int regionColour, int width, int height,
                                                ShownSize shownAt) {
    if (name.empty()) return std::nullopt;
    // Every non-positive size folds to 0 x 0, so {0, 500} and {0, 0} share one key.
    if (shownAt.isOwn()) shownAt = ShownSize{};
    Entry entry;
    if (std::optional<Entry> found = find(name, shownAt)) {
        entry = *found;
        // Splicing moves the hit to the front without copying, and the iterator stays valid.
        entries_.splice(entries_.begin(), entries_, entry);
    } else {
        // Room first, so the old picture is gone before the new one is decoded.
        if (static_cast<int>(entries_.size()) >= capacity_) evictOne(entries_.end());
        CacheRec created;
        created.name = std::string(name);
        created.shownAt = shownAt;
        if (!load(created, stream)) return std::nullopt;
        bytes_ += created.bytes;
        entries_.push_front(std::move(created));
        entry = entries_.begin();
        // The new head is spared, so the picture just decoded always stays.
        keepWithinBounds();
    }
    const Region* region = regionFor(*entry, regionColour, width, height);
    // Every locked call counts once, hits included, and each needs its own ReleaseImage.
    if (lock) ++entry->inUse;
    return CachedImage{entry->image.get(), region};
}

const Region* ImageCache::regionFor(CacheRec& entry, int colour, int width, int height) const {
    const Bitmap& image = *entry.image;
    // Any negative size stands for the picture's own size.
    if (width < 0) width = image.width();
    if (height < 0) height = image.height();
    const bool builtForThis = entry.regionBuilt && entry.regionColour == colour &&
                              entry.regionWidth == width && entry.regionHeight == height;
    // A held region must stay as it is; alpha pictures are shaped by their alpha instead.
    if ((entry.inUse > 0 && entry.region) || colour == RegionColour::None || entry.hasAlpha ||
        image.isBadlyDecoded())
        return builtForThis && entry.region ? &*entry.region : nullptr;
    // A region that came out empty is remembered as built, so it returns none without being built
    // again.
    if (builtForThis) return entry.region ? &*entry.region : nullptr;

    entry.region.reset();
    // A zero width or height leaves no region but still marks it built for that size.
    if (width > 0 && height > 0) {
        // Only an own-size picture with more than one source bit per pixel is used directly; a
        // 1-bit source at its own size is still resampled.
        if (width == image.width() && height == image.height() && image.sourceBitsPerPixel() > 1)
            entry.region = RegionFromBitmap(image, colour);
        else
            entry.region = RegionFromBitmap(resample(image, width, height), colour);
    }
    entry.regionBuilt = true;
    entry.regionWidth = width;
    entry.regionHeight = height;
    entry.regionColour = colour;
    return entry.region ? &*entry.region : nullptr;
}

void ImageCache::remove(Entry entry) {
    // bytes() counts only entries_, so the bytes leave the total before a held entry moves to
    // released_.
    bytes_ -= entry->bytes;
    if (entry->inUse > 0)
        released_.splice(released_.end(), entries_, entry);
    else
        entries_.erase(entry);
}

bool ImageCache::evictOne(Entry spared) {
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        // std::next(reverse).base() gives the forward iterator to the same element.
        const Entry forward = std::next(entry).base();
        if (entry->inUse > 0 || forward == spared) continue;
        remove(forward);
        return true;
    }
    return false;
}

void ImageCache::keepWithinBounds() {
    while (static_cast<int>(entries_.size()) > capacity_ || bytes_ > byteBudget_)
        if (!evictOne(entries_.begin())) return;
}

void ImageCache::ReleaseImage(const Bitmap* image) {
    if (image == nullptr) return;
    const auto holds = [image](const CacheRec& entry) { return entry.image.get() == image; };
    if (auto entry = std::find_if(entries_.begin(), entries_.end(), holds);
        entry != entries_.end()) {
        // An entry still in the cache is only unheld, never freed here, and the count never drops
        // below zero.
        if (entry->inUse > 0) --entry->inUse;
        return;
    }
    if (auto entry = std::find_if(released_.begin(), released_.end(), holds);
        entry != released_.end() && --entry->inUse <= 0)
        released_.erase(entry);
}

void ImageCache::SetCapacity(int capacity) {
    // The cache empties before clamping, so asking for 200 while at 100 still clears it and keeps
    // 100.
    if (capacity == capacity_) return;
    Clear();
    capacity_ = std::clamp(capacity, MinimumCapacity, MaximumCapacity);
}

void ImageCache::Clear() {
    // Going through remove sends held entries to released_ instead of freeing them.
    while (!entries_.empty())
        remove(entries_.begin());
}

std::optional<PictureSize> ImageCache::ImageInfo(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (const LibRec* entry = package_.reader().FindEntry(name)) {
        // Picture entries answer from their directory fields; other entries are read and their
        // header parsed.
        if (entry->type == EntryType::Picture)
            return PictureSize{entry->imageWidth, entry->imageHeight, entry->imageHasTransparency};
        const PackageResult<std::string> bytes = package_.reader().ReadEntryToMemory(name);
        if (!bytes) return std::nullopt;
        return sizeFromHeader(readPictureInfo(bytes.value(), name));
    }
    // A name that is no package entry is looked up as a disk file and its header read.
    const PackageResult<DiskFile> found = package_.extractor().GetFile(name, false);
    if (!found) return std::nullopt;
    return sizeFromHeader(readPictureInfoFile(resolvePublicationPath(found->path)));
}

} // namespace tomelet
