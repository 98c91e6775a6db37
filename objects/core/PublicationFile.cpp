/*
 * Reads a named file's bytes, trying the package entry first. Only a not-found failure falls back
 * to the disk file that the extractor gives. Any other package error, a file that cannot be opened
 * or read, or any thrown std::exception gives none.
 */
#include "objects/core/PublicationFile.h"

#include "package/Package.h"
#include "platform/Paths.h"

#include <fstream>
#include <sstream>

namespace tomelet {

std::optional<std::string> readPublicationFile(Package& package, std::string_view name) {
    // An empty name gives none without touching the package.
    if (name.empty()) return std::nullopt;
    try {
        if (PackageResult<std::string> entry = package.reader().ReadEntryToMemory(name))
            return std::move(entry).value();
        else if (!entry.failedWith(PackageErrorKind::NotFound))
            return std::nullopt;
        const PackageResult<DiskFile> found = package.extractor().GetFile(name, false);
        if (!found) return std::nullopt;
        std::ifstream file(resolvePublicationPath(found->path), std::ios::binary);
        if (!file) return std::nullopt;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        // bad() catches a read that failed partway through.
        if (file.bad()) return std::nullopt;
        return std::move(bytes).str();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace tomelet
