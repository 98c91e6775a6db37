/*
 * Reads a function file's bytes from the playing package when there is one, else from disk, and
 * parses them into the loader's current function. The last loaded name is remembered, so a
 * repeated call with that name (compared without case) returns at once without reading. A failed
 * load leaves no function loaded.
 */
#include "engine/TFunctionLoader.h"

#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

#include <filesystem>
#include <optional>

namespace tomelet {

namespace {

// The entry is sought by its directory name first, then by its plain name. Entries larger than
// MaximumFunctionFileSize are refused before any byte is read. The callback appends each block and
// returns true so that reading goes on. Null for a closed reader, a missing or oversized entry, or
// a failed read.
std::optional<std::string> readPackageEntry(const PackageReader& reader, std::string_view name) {
    if (!reader.isOpen()) return std::nullopt;
    const LibRec* entry = reader.FindEntryByDirectoryName(name);
    if (!entry) entry = reader.FindEntry(name);
    if (!entry || static_cast<std::uint64_t>(entry->dataSize()) > MaximumFunctionFileSize)
        return std::nullopt;
    std::string bytes;
    const PackageResult<void> read = reader.ReadEntry(*entry, [&bytes](std::string_view block) {
        bytes.append(block);
        return true;
    });
    if (!read) return std::nullopt;
    return bytes;
}

// A name with no drive and no leading slash or backslash is joined to the test-run folder, with a
// backslash added when needed: "C:\Fn" and "calc.fn" give "C:\Fn\calc.fn" before resolving. Only a
// regular file is read, and a non-zero readFile result counts as failure.
std::optional<std::string> readDiskFile(std::string_view file, const FunctionFileSource& source) {
    std::string path;
    if (!source.testRunFolder.empty() && extractFileDrive(file).empty() && !file.starts_with('/') &&
        !file.starts_with('\\')) {
        std::string folder = source.testRunFolder;
        if (!folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
        path = resolvePublicationPath(folder + std::string(file));
    } else
        path = resolvePublicationPath(file);
    if (path.empty()) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::string bytes;
    if (readFile(path, bytes, MaximumFunctionFileSize) != 0) return std::nullopt;
    return bytes;
}

} // namespace

bool TFunctionLoader::LoadFunction(std::string_view file, const FunctionFileSource& source) {
    if (!loadedFile_.empty() && equalsIgnoreCase(file, loadedFile_)) return true;
    // Forgetting before reading means a failed load leaves nothing cached, so the same name is
    // tried again next time.
    loadedFile_.clear();
    function_ = {};
    if (file.empty()) return false;
    std::optional<std::string> bytes;
    if (source.package) {
        const PackageReader& reader = source.package->reader();
        // A name the reader resolves is read from disk with an empty source, so no test-run folder
        // is joined to it.
        if (std::optional<std::string> standIn = reader.resolveEmbeddedName(file))
            bytes = readDiskFile(*standIn, {});
        else
            bytes = readPackageEntry(reader, file);
    }
    // Also reached when the package holds no such entry.
    if (!bytes) bytes = readDiskFile(file, source);
    if (!bytes) return false;
    // Counts only real reads, never cache hits.
    ++readCount_;
    function_ = parseFunctionFile(*bytes);
    loadedFile_ = std::string(file);
    return true;
}

} // namespace tomelet
