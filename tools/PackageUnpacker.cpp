/*
 * Reads a package through PackageReader and writes its entries as files under a folder.
 * extractPackage first plans every entry, checking its bounds, mapping its name through
 * extractedPath, and rejecting duplicate targets, paths that links lead outside and files that
 * exist already. Only after that plan is complete does it write each file with writeEntry and then
 * the manifest that manifestText builds. New files are opened with O_EXCL and O_NOFOLLOW, so
 * nothing present is overwritten. A file whose data proves damaged is removed again.
 */
#include "tools/PackageUnpacker.h"

#include "package/PackageReader.h"
#include "platform/CodePage.h"
#include "tools/EntryNaming.h"
#include "tools/Manifest.h"
#include "tools/ManifestWriter.h"
#include "tools/PackError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

std::string shownName(std::string_view entryName) {
    return "\"" + toUtf8(entryName) + "\"";
}

PackError refusedName(std::string_view entryName, std::string_view why) {
    return PackError("the entry " + shownName(entryName) + " is refused: " + std::string(why));
}

// ':' is treated as a separator as well, so "c:.." and "a\..\b" both contain a ".." part.
bool isNameSeparator(char c) {
    return c == '/' || c == '\\' || c == ':';
}

// Splits the name at every separator and compares each part with "..". For "x/..", the parts are
// "x" (0 to 1) and ".." (2 to 4), so the result is true, while "a..b" has no such part. The loop
// runs while start <= size, so a trailing empty part is looked at as well.
bool hasParentPart(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto end = std::find_if(name.begin() + static_cast<std::ptrdiff_t>(start), name.end(),
                                      isNameSeparator) -
                         name.begin();
        if (name.substr(start, static_cast<std::size_t>(end) - start) == "..") return true;
        start = static_cast<std::size_t>(end) + 1;
    }
    return false;
}

// Whether `path` stays inside `folder` once the symbolic links that already exist on the
// way are followed.
bool staysInside(const fs::path& path, const fs::path& folder) {
    // weakly_canonical resolves the links that exist along both paths. An empty relative result,
    // where no relative path can be formed, counts as outside.
    const fs::path relative =
        fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

void checkBounds(const LibRec& entry, std::uintmax_t fileSize) {
    const std::string name = shownName(entry.directoryName);
    // The sum below is taken only after both values are known not to be negative, so the unsigned
    // conversion cannot wrap a negative value.
    if (entry.offset < 0 || entry.storedSize < 0)
        throw PackError("the entry " + name + " has a negative offset or size");
    const auto end =
        static_cast<std::uintmax_t>(entry.offset) + static_cast<std::uintmax_t>(entry.storedSize);
    // For example, offset 100 with 50 stored bytes ends at 150, so a 120-byte file is refused.
    if (end > fileSize)
        throw PackError("the entry " + name + " claims " + std::to_string(entry.storedSize) +
                        " bytes at offset " + std::to_string(entry.offset) +
                        ", past the end of the package file (" + std::to_string(fileSize) +
                        " bytes)");
}

// O_EXCL and O_NOFOLLOW: neither a file nor a link that appeared meanwhile is followed.
int createNewFile(const fs::path& target) {
    // O_CLOEXEC keeps the descriptor out of any child process; 0644 is further reduced by the
    // umask.
    const int descriptor =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        throw PackError("cannot create " + target.string() + ": " + std::strerror(errno));
    return descriptor;
}

void writeAll(int descriptor, std::string_view bytes, const fs::path& target) {
    // write may take fewer bytes than it is given, so the loop continues from the offset reached;
    // EINTR is retried.
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t now = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0)
            throw PackError("cannot write " + target.string() + ": " + std::strerror(errno));
        written += static_cast<std::size_t>(now);
    }
}

// Copies the entry's data into the new file `target`, which is removed again on failure.
void writeEntry(const PackageReader& reader, const LibRec& entry, const fs::path& target) {
    const int descriptor = createNewFile(target);
    std::string failure;
    try {
        PackageResult<std::unique_ptr<InputStream>> stream = reader.openEntry(entry);
        // A reader error is rethrown as StreamError so that it is reported as a damaged entry.
        if (!stream) throw StreamError(stream.error().message);
        std::vector<char> buffer(1 << 16);
        std::int64_t total = 0;
        // Reading stops when read returns 0. The byte count is then compared with dataSize, so a
        // stream that ends early is reported rather than leaving a short file.
        while (const std::size_t got = stream.value()->read(buffer.data(), buffer.size())) {
            total += static_cast<std::int64_t>(got);
            writeAll(descriptor, std::string_view(buffer.data(), got), target);
        }
        if (total != entry.dataSize())
            throw StreamError("the data ends after " + std::to_string(total) + " of " +
                              std::to_string(entry.dataSize()) + " bytes");
    } catch (const StreamError& error) {
        failure = "the entry " + shownName(entry.directoryName) + " is damaged: " + error.what();
    } catch (const PackError& error) {
        failure = error.what();
    }
    // The descriptor is closed on every path. A close failure is reported only when nothing failed
    // before it.
    if (::close(descriptor) != 0 && failure.empty())
        failure = "cannot write " + target.string() + ": " + std::strerror(errno);
    if (failure.empty()) return;
    // The partly written file is removed, and any error from the removal is ignored, so the
    // original failure is the one thrown.
    std::error_code ignored;
    fs::remove(target, ignored);
    throw PackError(failure);
}

void openPackage(PackageReader& reader, const fs::path& package) {
    const PackageResult<void> opened = reader.open(package);
    if (!opened)
        throw PackError(package.string() + " is not a readable package: " + opened.error().message);
}

} // namespace

PackageContents readPackageContents(const fs::path& package) {
    PackageReader reader;
    openPackage(reader, package);
    // The reader lists entries with the last stored first; reversing them gives the stored order.
    // An error from file_size is not reported here.
    PackageContents contents{reader.directory(), reader.entries(), 0};
    std::reverse(contents.entries.begin(), contents.entries.end());
    std::error_code error;
    contents.fileSize = fs::file_size(package, error);
    return contents;
}

fs::path extractedPath(std::string_view entryName) {
    // The checks run from the cheapest to the mapping itself, and each refusal names its reason.
    if (entryName.empty()) throw refusedName(entryName, "it has no name");
    if (std::any_of(entryName.begin(), entryName.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        throw refusedName(entryName, "its name holds control characters");
    if (entryName.find('"') != std::string_view::npos)
        throw refusedName(entryName, "no file name holds a double quote");
    // Only a leading slash or backslash is refused here; "embedded:" and drive-letter names are
    // left for defaultSourcePath to map.
    if (entryName.front() == '/' || entryName.front() == '\\')
        throw refusedName(entryName, "an absolute name would write outside the folder");
    if (hasParentPart(entryName))
        throw refusedName(entryName, "a \"..\" in its name could write outside the folder");
    // After lexical normalisation, a name must still be a relative path that ends in a file name.
    // A result of "." or "" is refused, and so is a trailing separator, which leaves no file name.
    const fs::path path = fs::path(defaultSourcePath(entryName)).lexically_normal();
    if (path.empty() || path.has_root_path() || !path.has_filename() || path == "." ||
        *path.begin() == "..")
        throw refusedName(entryName, "its name names no file inside the folder");
    return path;
}

std::vector<ExtractedEntry> extractPackage(const fs::path& package, const fs::path& folder) {
    PackageReader reader;
    openPackage(reader, package);
    std::error_code error;
    const std::uintmax_t fileSize = fs::file_size(package, error);
    if (error) throw PackError("cannot read the size of " + package.string());

    // Stored order: the way the packer wrote them.
    std::vector<ExtractedEntry> planned;
    const fs::path manifest = folder / ManifestFileName;
    // The set is seeded with the manifest's own name, so an entry is refused if its target matches
    // the manifest or any earlier entry's target; the comparison is by exact path.
    std::set<fs::path> targets = {fs::path(ManifestFileName)};
    for (auto entry = reader.entries().rbegin(); entry != reader.entries().rend(); ++entry) {
        checkBounds(*entry, fileSize);
        fs::path path = extractedPath(entry->directoryName);
        if (path == ManifestFileName)
            throw PackError("the entry " + shownName(entry->directoryName) + " would take the " +
                            "place of the " + std::string(ManifestFileName) + " written beside " +
                            "the files");
        if (!targets.insert(path).second)
            throw PackError("two entries would both be written to " + path.string() + ", the " +
                            "second one being " + shownName(entry->directoryName));
        const fs::path target = folder / path;
        if (!staysInside(target, folder))
            throw PackError("the entry " + shownName(entry->directoryName) +
                            " would be written to " + target.string() +
                            ", which a link leads outside " + folder.string());
        // symlink_status counts a dangling link as existing, whereas following the link would not.
        if (fs::exists(fs::symlink_status(target, error)))
            throw PackError(target.string() + " exists already; extract into a new or empty "
                                              "folder");
        planned.push_back({*entry, std::move(path)});
    }
    // The manifest is checked after every entry has been checked, so that still nothing has been
    // written when it is refused.
    if (fs::exists(fs::symlink_status(manifest, error)))
        throw PackError(manifest.string() + " exists already; extract into a new or empty folder");

    for (const ExtractedEntry& item : planned) {
        const fs::path target = folder / item.path;
        // create_directories also creates the folder itself the first time it runs.
        fs::create_directories(target.parent_path(), error);
        if (error)
            throw PackError("cannot create the folder " + target.parent_path().string() + ": " +
                            error.message());
        // The check is repeated now that the parent folders exist, so weakly_canonical resolves
        // them and catches a link that appeared after planning.
        if (!staysInside(target, folder))
            throw PackError(target.string() + " would be written outside " + folder.string());
        writeEntry(reader, item.entry, target);
    }
    // This creates the folder when the package has no entries. Its error is ignored because
    // createNewFile reports any failure that follows.
    fs::create_directories(folder, error);
    const int descriptor = createNewFile(manifest);
    // The descriptor is closed before the write error is passed on.
    try {
        writeAll(descriptor, manifestText(reader.directory(), planned), manifest);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    if (::close(descriptor) != 0)
        throw PackError("cannot write " + manifest.string() + ": " + std::strerror(errno));
    return planned;
}

} // namespace tomelet
