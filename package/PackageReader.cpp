/*
 * Opens a package by locating its marker near the end of the file, then following the biased
 * position field before it to the directory size. The directory is inflated and decoded into
 * start-up values and entries. The opened PackageFile is shared with each entry stream the reader
 * creates, and close() drops the reader's hold along with all entry state. Name lookups walk the
 * entries without regard to case, retry with backslashes for slashes, and hide the publication
 * text entry once it is marked loaded. Entry reads treat any length other than the entry's size as
 * damage; ReadEntryRaw instead returns stored bytes as they are.
 */
#include "package/PackageReader.h"

#include "package/DirectoryCodec.h"
#include "package/InflatingInputStream.h"
#include "package/StoredInputStream.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/Paths.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tomelet {
namespace fs = std::filesystem;
namespace {

// Once the publication text is marked loaded, this entry is hidden from every name lookup.
constexpr std::string_view PublicationTextName = "RUNTIME.PUB";
// 64 KiB, the step by which inflated data is read and buffers grow.
constexpr std::size_t CopyChunkSize = 1 << 16;
// Far beyond any real directory (one record of a few dozen bytes per embedded file, so
// hundreds of thousands of entries), yet a lying size field cannot make us inflate
// gigabytes before noticing.
constexpr std::int64_t LargestDirectorySize = 64 << 20;
// Deflate cannot expand more than this (258 bytes from every 2 bits at best), so a size
// beyond it is a lie that the inflated data would only reveal after the whole stream.
constexpr std::int64_t LargestDeflateRatio = 1032;
constexpr std::int64_t Int32Size = 4;
// Four bytes, lowest first. Example: bytes 01 00 00 00 give 1, and FF FF FF FF give -1 through the
// signed cast.
std::int32_t littleEndianInt32(const char* bytes) {
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[index]);
    return static_cast<std::int32_t>(value);
}

// The reason is kept as the message, instead of the file error's text, for developers; scripts
// still get the DiskReadError code.
PackageError cannotOpen(std::string reason) {
    return {PackageErrorKind::CannotOpen, FileErrorCode::DiskReadError, std::move(reason)};
}

PackageError entryNotFound() {
    return fileFailure(PackageErrorKind::NotFound, FileErrorCode::FileNotFound);
}

// Every read failure of an entry collapses to this, dropping the stream's reason.
PackageError entryUnreadable() {
    return fileFailure(PackageErrorKind::ReadFailed, FileErrorCode::DiskReadError);
}

} // namespace

// Made absolute so packageFolder and the beside-package search do not follow a later change of
// working directory; if that fails, the path is kept as given.
PackageResult<void> PackageReader::open(const fs::path& packageFile) {
    std::error_code error;
    packageFile_ = fs::absolute(packageFile, error).lexically_normal();
    if (error) packageFile_ = packageFile;
    try {
        // A StreamError from opening, such as a missing file or one that is not regular, becomes
        // cannotOpen with its text.
        file_ = std::make_shared<const PackageFile>(packageFile_);
    } catch (const StreamError& failure) {
        return cannotOpen(failure.what());
    }
    PackageResult<void> result;
    try {
        result = readDirectory();
    } catch (const StreamError& failure) {
        result = cannotOpen(failure.what());
    }
    // The file stays open only for entries that were read.
    if (!result && entries_.empty()) file_.reset();
    return result;
}

PackageResult<void> PackageReader::readDirectory() {
    const std::int64_t fileSize = file_->size();
    // The last window compared starts at most markerSearchLimit + 6 bytes before the end.
    const auto markerLength = static_cast<std::int64_t>(PackageMarker.size());
    const std::int64_t searchLength = MarkerSearchLimit + markerLength - 1;
    // Files shorter than the search area are read whole.
    const auto tailLength = static_cast<std::size_t>(std::min(fileSize, searchLength));
    std::string tail(tailLength, '\0');
    // Example: a 20000-byte file gives tailLength 10006, read from offset 9994. A short count
    // means the file changed size after it was opened.
    if (file_->readAt(fileSize - static_cast<std::int64_t>(tailLength), tail.data(), tailLength) !=
        tailLength)
        return cannotOpen("the package file shrank while it was read");

    // distance is how far before the end the compared window starts; the first window is the
    // file's last markerLength bytes.
    std::int64_t distance = markerLength;
    while (true) {
        if (distance > fileSize) return cannotOpen("marker not found: the file is too short");
        const std::string_view window = std::string_view(tail).substr(
            tailLength - static_cast<std::size_t>(distance), PackageMarker.size());
        if (window == PackageMarker) break;
        // Checked after comparing, so a window that starts up to a few bytes past the limit is
        // still compared once.
        if (distance >= MarkerSearchLimit)
            return cannotOpen("marker not found in the last 10000 bytes");
        // On a mismatch, the window moves earlier so that the marker's first occurrence of the
        // window's first byte lines up with that byte; otherwise it moves a whole marker length.
        // Example: at distance 7, if the window's first byte equals the marker's fourth byte,
        // position is 3 and distance becomes 10.
        const std::size_t position = PackageMarker.find(window.front());
        distance += position != std::string_view::npos && position >= 1
                        ? static_cast<std::int64_t>(position)
                        : markerLength;
    }
    const std::int64_t markerOffset = fileSize - distance;

    // The four-byte directory position field sits just before the marker.
    if (markerOffset < Int32Size) return cannotOpen("no directory position before the marker");
    const std::int64_t positionFieldOffset = markerOffset - Int32Size;
    char int32Field[Int32Size];
    if (file_->readAt(positionFieldOffset, int32Field, sizeof int32Field) != sizeof int32Field)
        return cannotOpen("the package file shrank while it was read");
    // The stored value plus the 213 bias is the offset of the size field N. Example: a stored 787
    // puts N at 1000 and the compressed directory at 1004.
    const std::int64_t sizeFieldOffset = littleEndianInt32(int32Field) + DirectoryPositionBias;
    // N and all four of its bytes must lie before the position field; a stored value below -213
    // would point before the file's start.
    if (sizeFieldOffset < 0 || sizeFieldOffset + Int32Size > positionFieldOffset)
        return cannotOpen("directory position " + std::to_string(sizeFieldOffset) +
                          " lies outside the package");

    if (file_->readAt(sizeFieldOffset, int32Field, sizeof int32Field) != sizeof int32Field)
        return cannotOpen("the package file shrank while it was read");
    const std::int64_t directorySize = littleEndianInt32(int32Field);
    // The compressed directory fills everything between N and the position field.
    const std::int64_t compressedOffset = sizeFieldOffset + Int32Size;
    const std::int64_t compressedLength = positionFieldOffset - compressedOffset;
    if (directorySize < 0)
        return cannotOpen("negative directory size " + std::to_string(directorySize));
    if (directorySize > LargestDirectorySize)
        return cannotOpen("directory size " + std::to_string(directorySize) + " exceeds 64 MiB");
    // Example: 10 compressed bytes can yield at most 10320, so any larger size is refused before
    // inflating.
    if (directorySize > compressedLength * LargestDeflateRatio)
        return cannotOpen("directory size " + std::to_string(directorySize) + " cannot come from " +
                          std::to_string(compressedLength) + " compressed bytes");

    std::string inflated;
    InflatingInputStream stream(file_, compressedOffset, compressedLength, directorySize);
    while (true) {
        const std::size_t used = inflated.size();
        // Grows by 64 KiB at a time and trims to what was read, so the string ends at exactly the
        // inflated length.
        inflated.resize(used + CopyChunkSize);
        const std::size_t got = stream.read(inflated.data() + used, CopyChunkSize);
        inflated.resize(used + got);
        if (got == 0) break;
    }

    DecodedDirectory decoded = decodeDirectory(inflated);
    directory_ = std::move(decoded.directory);
    // Entries are kept in the reverse of decoded order; since lookups return the first match, the
    // entry decoded last wins among duplicate names. They are stored before the completeness
    // check, so entries read before a fault survive.
    entries_.assign(std::make_move_iterator(decoded.entries.rbegin()),
                    std::make_move_iterator(decoded.entries.rend()));
    if (!decoded.complete()) return cannotOpen("directory: " + decoded.error);
    return {};
}

void PackageReader::close() {
    file_.reset();
    entries_.clear();
    directory_ = {};
    // The loaded mark is forgotten too, so a reopened package shows its publication text entry
    // again.
    publicationTextLoaded_ = false;
    embeddedFiles_ = {};
}

std::string PackageReader::packageFolder() const {
    // With no package file, the folder is empty, which the extractor's searches take as nothing to
    // search.
    if (packageFile_.empty()) return {};
    std::string folder = packageFile_.parent_path().string();
    // Example: /data/game.exe gives "/data/". The trailing slash lets callers append names and
    // test path prefixes.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::optional<std::string> PackageReader::resolveEmbeddedName(std::string_view name) const {
    // Embedded names resolve only in test runs; in a normal run every such name is left to the
    // other searches.
    if (!directory_.isTestRun()) return std::nullopt;
    const std::optional<std::string_view> path = embeddedFiles_.resolve(name);
    if (!path) return std::nullopt;
    return std::string(*path);
}

std::optional<std::size_t> PackageReader::findIndex(std::string_view name,
                                                    bool byDirectoryName) const {
    const auto walk = [&](std::string_view wanted) -> std::optional<std::size_t> {
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            const LibRec& entry = entries_[index];
            // The directory name never changes, while the current name becomes the written file's
            // path on extraction, so the two searches differ only after that.
            const std::string& candidate =
                byDirectoryName ? entry.directoryName : entry.currentName;
            if (!equalsIgnoreCase(candidate, wanted)) continue;
            // A match with the publication text name is passed over, and the walk goes on.
            if (publicationTextLoaded_ && equalsIgnoreCase(candidate, PublicationTextName))
                continue;
            return index;
        }
        return std::nullopt;
    };
    if (std::optional<std::size_t> found = walk(name)) return found;
    // Only names with "/" get a second try with "\" in its place. Example: "sub/a.txt" fails
    // first, then "sub\a.txt" is compared.
    if (name.find('/') == std::string_view::npos) return std::nullopt;
    std::string backslashed(name);
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    return walk(backslashed);
}

LibRec* PackageReader::FindEntry(std::string_view name) {
    const std::optional<std::size_t> index = findIndex(name, false);
    return index ? &entries_[*index] : nullptr;
}

const LibRec* PackageReader::FindEntry(std::string_view name) const {
    const std::optional<std::size_t> index = findIndex(name, false);
    return index ? &entries_[*index] : nullptr;
}

LibRec* PackageReader::FindEntryByDirectoryName(std::string_view name) {
    const std::optional<std::size_t> index = findIndex(name, true);
    return index ? &entries_[*index] : nullptr;
}

const LibRec* PackageReader::FindEntryByDirectoryName(std::string_view name) const {
    const std::optional<std::size_t> index = findIndex(name, true);
    return index ? &entries_[*index] : nullptr;
}

std::string PackageReader::ResolveShortName(std::string_view fileName) const {
    for (const LibRec& entry : entries_) {
        const std::string& name = entry.directoryName;
        // An entry spelled exactly like the name is passed over, so only a differently spelled
        // entry can be returned.
        if (name == fileName) continue;
        // Example: for "logo.bmp", an entry ":LOGO.BMP" matches in colon form, and a name with a
        // folder part matches by its file-name part. With no match, the name comes back unchanged.
        const bool colonForm =
            name.starts_with(':') && equalsIgnoreCase(std::string_view(name).substr(1), fileName);
        if (colonForm || equalsIgnoreCase(extractFileName(name), fileName)) return name;
    }
    return std::string(fileName);
}

PackageResult<std::unique_ptr<InputStream>> PackageReader::openEntry(const LibRec& entry) const {
    const auto unreadable = [](std::string reason) -> PackageError {
        return {PackageErrorKind::ReadFailed, FileErrorCode::DiskReadError, std::move(reason)};
    };
    // After close(), or after an open that failed with no entries read, nothing can be read.
    if (!file_) return unreadable("the package is not open");
    try {
        // Compressed entries inflate storedSize bytes into size bytes; stored ones are read as
        // they are.
        if (entry.isCompressed())
            return std::unique_ptr<InputStream>(std::make_unique<InflatingInputStream>(
                file_, entry.offset, entry.storedSize, entry.size));
        return std::unique_ptr<InputStream>(
            std::make_unique<StoredInputStream>(file_, entry.offset, entry.storedSize));
    } catch (const StreamError& failure) {
        return unreadable(failure.what());
    }
}

PackageResult<void> PackageReader::ReadEntry(const LibRec& entry, const ByteSink& sink) const {
    // The stream's reason is dropped, so callers get only the damaged-data error.
    PackageResult<std::unique_ptr<InputStream>> stream = openEntry(entry);
    if (!stream) return entryUnreadable();
    try {
        std::vector<char> buffer(CopyChunkSize);
        std::int64_t total = 0;
        while (const std::size_t got = stream.value()->read(buffer.data(), buffer.size())) {
            total += static_cast<std::int64_t>(got);
            // A false from the sink stops the copy and reads as a full disk, whatever made it
            // fail.
            if (!sink(std::string_view(buffer.data(), got)))
                return fileFailure(PackageErrorKind::WriteFailed, FileErrorCode::DiskFull);
        }
        // Any difference from the entry's size, short or long, counts as damage, even though the
        // sink has already taken the bytes.
        if (total != entry.dataSize()) return entryUnreadable();
        return {};
    } catch (const StreamError&) {
        return entryUnreadable();
    }
}

PackageResult<std::string> PackageReader::ReadEntryToMemory(std::string_view name,
                                                            const ReadProgress& progress) const {
    const LibRec* entry = FindEntry(name);
    if (entry == nullptr) return entryNotFound();
    if (!file_) return entryUnreadable();
    // Only the stream, which keeps the file open, is used once progress has been told: what
    // it lets run may close the package and forget its entries.
    const std::int64_t size = entry->dataSize();
    // Room only for what the bytes in the file can yield, whatever the size field says.
    const std::int64_t available = std::clamp<std::int64_t>(entry->storedSize, 0, file_->size());
    const std::int64_t plausible =
        entry->isCompressed() ? available * LargestDeflateRatio : available;
    PackageResult<std::unique_ptr<InputStream>> stream = openEntry(*entry);
    if (!stream) return entryUnreadable();
    try {
        // Example: a compressed entry with storedSize 100 and a size field of one billion gets
        // room for 103200 bytes. The stream then ends short of the size, and the read fails
        // without a billion-byte allocation.
        const auto room = static_cast<std::size_t>(std::clamp<std::int64_t>(size, 0, plausible));
        std::string bytes;
        bytes.reserve(room);
        while (bytes.size() < room) {
            const std::size_t done = bytes.size();
            bytes.resize(std::min(room, done + CopyChunkSize));
            const std::size_t got = stream.value()->read(bytes.data() + done, bytes.size() - done);
            bytes.resize(done + got);
            if (got == 0) break;
            // progress gets each chunk's count, not the running total.
            if (progress) progress(got);
        }
        // The stream must end here: a byte more than the size is damage, as is one fewer.
        char extra = 0;
        if (static_cast<std::int64_t>(bytes.size()) != size || stream.value()->read(&extra, 1) != 0)
            return entryUnreadable();
        return bytes;
    } catch (const StreamError&) {
        return entryUnreadable();
    } catch (const std::bad_alloc&) {
        return entryUnreadable();
    }
}

PackageResult<std::size_t> PackageReader::ReadEntryRaw(std::string_view name, std::int64_t offset,
                                                       char* buffer, std::int64_t count) const {
    const LibRec* entry = FindEntry(name);
    if (entry == nullptr) return entryNotFound();
    if (offset < 0 || !file_) return entryUnreadable();
    // Offsets count within the entry's stored bytes, compressed or not. An offset at or past their
    // end, or a count of zero or less, succeeds with zero bytes.
    if (offset >= entry->storedSize || count <= 0) return std::size_t{0};
    // Example: storedSize 100, offset 90 and count 50 give 10 bytes, read from entry.offset + 90.
    const auto wanted =
        static_cast<std::size_t>(std::min<std::int64_t>(count, entry->storedSize - offset));
    try {
        // A short read of the file means it shrank, and counts as damage.
        if (file_->readAt(entry->offset + offset, buffer, wanted) != wanted)
            return entryUnreadable();
        return wanted;
    } catch (const StreamError&) {
        return entryUnreadable();
    }
}

} // namespace tomelet
