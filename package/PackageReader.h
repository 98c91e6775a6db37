#pragma once

#include "package/EmbeddedFileMap.h"
#include "package/InputStream.h"
#include "package/PackageError.h"
#include "package/PackageFile.h"
#include "package/PackageFormat.h"
#include "platform/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// Receives an entry's bytes piece by piece; returns false to stop, which fails the read.
using ByteSink = std::function<bool(std::string_view bytes)>;

// The package file, open read-only: the directory read from its end, the lookups by name,
// and the reading of the entries it describes, only when asked for.
class PackageReader {
public:
    PackageReader() = default;
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    // Entries read before a fault in the directory stay available.
    PackageResult<void> open(const std::filesystem::path& packageFile);
    // Closes the file and forgets the entries, the file map and the publication-text flag.
    void close();

    // Whether entries can be read: after a successful open, or after a fault in the
    // directory that left some entries read.
    bool isOpen() const { return file_ != nullptr; }
    const std::filesystem::path& packageFile() const { return packageFile_; }
    // Native, ends with "/"; empty before a package was opened.
    std::string packageFolder() const;
    // The start-up values of the directory.
    const PackageDirectory& directory() const { return directory_; }
    // In lookup order: the entry stored last comes first.
    const std::vector<LibRec>& entries() const { return entries_; }
    // The same, for recording where an entry was written.
    std::span<LibRec> updatableEntries() { return entries_; }

    // From now on "RUNTIME.PUB" is not found, so scripts cannot read the publication text.
    void markPublicationTextLoaded() { publicationTextLoaded_ = true; }
    bool publicationTextLoaded() const { return publicationTextLoaded_; }

    // A test run's stand-ins for embedded files (its package holds none).
    void setEmbeddedFileMap(EmbeddedFileMap map) { embeddedFiles_ = std::move(map); }
    const EmbeddedFileMap& embeddedFileMap() const { return embeddedFiles_; }
    // The disk file for an "embedded:\\\" name in a test run; none otherwise.
    std::optional<std::string> resolveEmbeddedName(std::string_view name) const;

    // Lookups without case; a name with "/" is tried again with "\" in their place.
    LibRec* FindEntry(std::string_view name);
    const LibRec* FindEntry(std::string_view name) const;
    LibRec* FindEntryByDirectoryName(std::string_view name);
    const LibRec* FindEntryByDirectoryName(std::string_view name) const;
    // The stored name whose file-name part is `fileName` (or which is ":" + fileName);
    // `fileName` itself when none is.
    std::string ResolveShortName(std::string_view fileName) const;

    // Succeeds when exactly the entry's data size reached the sink; fails with writeFailed
    // when the sink stopped, readFailed when the data is damaged or cut short.
    PackageResult<void> ReadEntry(const LibRec& entry, const ByteSink& sink) const;
    // The entry's data, inflated when compressed. Its reads throw StreamError on corrupt or
    // missing data, as every InputStream does.
    PackageResult<std::unique_ptr<InputStream>> openEntry(const LibRec& entry) const;
    // The entry's data, inflated straight into the string returned; notFound or readFailed.
    // `progress` hears of every block; it may let other work close the package meanwhile.
    PackageResult<std::string> ReadEntryToMemory(std::string_view name,
                                                 const ReadProgress& progress = {}) const;
    // Stored bytes from `offset` within the entry, at most to its stored size: the count
    // read, 0 past the end; notFound or readFailed.
    PackageResult<std::size_t> ReadEntryRaw(std::string_view name, std::int64_t offset,
                                            char* buffer, std::int64_t count) const;

private:
    PackageResult<void> readDirectory();
    std::optional<std::size_t> findIndex(std::string_view name, bool byDirectoryName) const;

    std::filesystem::path packageFile_;
    std::shared_ptr<const PackageFile> file_;
    PackageDirectory directory_;
    std::vector<LibRec> entries_;
    bool publicationTextLoaded_ = false;
    EmbeddedFileMap embeddedFiles_;
};

} // namespace tomelet
