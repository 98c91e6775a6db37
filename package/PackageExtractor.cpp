/*
 * Writes package entries to disk and turns any file name a publication uses into a readable file.
 * GetFile and Finds look first for a reader entry by directory name. Failing that, they look
 * outside the package: embedded names, paths under the package folder, a case-insensitive search
 * of the folder tree beside the package, and any other disk path. Written entries go into the
 * extraction folder under a temp name or their own name, the latter always through a fresh file
 * renamed into place once complete. Their native paths are kept by entry position so
 * deleteWrittenFiles can remove them at close. start() must follow the reader's open, since that
 * bookkeeping is sized from the entries.
 */
#include "package/PackageExtractor.h"

#include "messages/Messages.h"
#include "package/ExtractionFolder.h"
#include "package/ExtractionTempName.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/SafePaths.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tomelet {
namespace fs = std::filesystem;
namespace {

// Errors, such as a missing or unreadable path, count as not a regular file.
bool isRegularFile(const std::string& nativePath) {
    std::error_code error;
    return fs::is_regular_file(nativePath, error);
}

// The entry of `folder` that is `wanted` (publication bytes) without case, then the same
// search in the subfolders, depth first; folders whose names start with "." are skipped and
// each folder is entered once, so links cannot make the search loop.
std::optional<std::string> searchFolder(const fs::path& folder, const std::string& wanted,
                                        std::set<std::pair<dev_t, ino_t>>& visited) {
    // stat follows links, so the device and inode pair names the folder actually reached. The
    // visited set is shared by the whole search, so a folder reachable by two routes is searched
    // once.
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 ||
        !visited.insert({status.st_dev, status.st_ino}).second)
        return std::nullopt;
    // The wanted name in native spelling, so that a file spelled exactly like it can be preferred.
    const std::string wantedNative = toUtf8(wanted);
    std::optional<std::string> hit;
    std::vector<fs::path> subfolders;
    std::error_code error;
    fs::directory_iterator iterator(folder, error);
    for (; !error && iterator != fs::directory_iterator(); iterator.increment(error)) {
        const std::string name = iterator->path().filename().string();
        std::error_code typeError;
        // A type error makes the item neither folder nor regular file, so it is skipped.
        if (iterator->is_directory(typeError)) {
            if (!name.starts_with('.')) subfolders.push_back(iterator->path());
            continue;
        }
        if (!iterator->is_regular_file(typeError)) continue;
        // Names that do not convert to the code page and back unchanged are skipped, as no
        // publication name could spell them.
        const std::string spelled = fromUtf8(name);
        if (toUtf8(spelled) != name || !equalsIgnoreCase(spelled, wanted)) continue;
        const std::string path = iterator->path().string();
        // An exact spelling wins at once. Among matches that differ only in case, the smallest
        // path is kept, so the answer does not depend on the order the folder is listed in.
        if (name == wantedNative) return path;
        if (!hit || path < *hit) hit = path;
    }
    // A match among this folder's files comes before anything in its subfolders.
    if (hit) return hit;
    // Sorted so which subfolder is searched first, and so which match is found, does not depend on
    // listing order.
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& subfolder : subfolders)
        if (std::optional<std::string> found = searchFolder(subfolder, wanted, visited))
            return found;
    return std::nullopt;
}

// Extracted files are the user's alone; libraries also need to be mapped executable.
mode_t modeFor(const LibRec& entry) {
    // Example: a PluginSupportFile entry gets 0600 even though writtenAfresh covers it too; only
    // plugins and their alternatives get 0700.
    const bool library =
        entry.type == EntryType::Plugin || entry.type == EntryType::PluginAlternative;
    return library ? 0700 : 0600;
}

// What is about to be loaded into the player is never taken from a file already there.
bool writtenAfresh(const LibRec& entry) {
    // A plugin's support files, like the plugin itself, are always written from the package rather
    // than reused.
    return entry.type == EntryType::Plugin || entry.type == EntryType::PluginAlternative ||
           entry.type == EntryType::PluginSupportFile;
}

PackageError writeFailure(int fileError) {
    return fileFailure(PackageErrorKind::WriteFailed, fileError);
}

// Closes `descriptor`; deletes the file again when the entry could not be written whole.
PackageResult<void> writeEntryTo(const PackageReader& reader, const LibRec& entry, int descriptor,
                                 const std::string& path) {
    // Holds the errno of the first failed write. The sink's false return stops ReadEntry, which
    // then reports a write failure.
    int writeErrno = 0;
    const PackageResult<void> read = reader.ReadEntry(entry, [&](std::string_view piece) {
        writeErrno = writeAll(descriptor, piece);
        return writeErrno == 0;
    });
    // A failing close can report a write that was deferred. It counts only when nothing failed
    // before, so the first error is the one reported.
    if (::close(descriptor) != 0 && writeErrno == 0 && read) writeErrno = errno;
    // Otherwise the partial file is removed, so no truncated entry remains under this path.
    if (read && writeErrno == 0) return {};
    ::unlink(path.c_str());
    // A failure of the package's own data reads as a damaged file.
    return writeFailure(writeErrno != 0 ? fileErrorFromErrno(writeErrno)
                                        : FileErrorCode::DiskReadError);
}

} // namespace

// Must run after the reader opened the package. writtenPaths_ gets one empty slot per entry, which
// WriteEntryToFile relies on through indexOf.
void PackageExtractor::start() {
    chooseExtractionFolder(DefaultExtractOptions, {});
    writtenPaths_.assign(reader_.entries().size(), {});
}

void PackageExtractor::chooseExtractionFolder(int extractOptions, std::string_view extractFolder) {
    extractOptions_ = extractOptions;
    // Replaces the folder and options used by later writes; files already written keep their
    // recorded paths.
    extractionFolder_ =
        tomelet::chooseExtractionFolder(extractOptions, extractFolder, reader_.packageFile());
}

std::size_t PackageExtractor::indexOf(const LibRec& entry) const {
    // The position comes from pointer difference, so `entry` must be an element of the reader's
    // entries vector, not a copy of one.
    return static_cast<std::size_t>(&entry - reader_.entries().data());
}

PackageResult<DiskFile> PackageExtractor::WriteEntryToFile(LibRec& entry, bool tempName,
                                                           std::string_view extension) {
    // Dots are removed, so ".bmp" and "bmp" both give "bmp", and GetFile's "$$$" stays as it is.
    std::string ownExtension(extension.empty() ? extractFileExt(entry.directoryName) : extension);
    std::erase(ownExtension, '.');

    std::optional<CreatedFile> created;
    // When the temp file cannot be created, `created` stays empty and the entry falls through to
    // its own name below.
    if (tempName)
        created = createTempFile(extractionFolder_, toUtf8(ownExtension),
                                 currentPackedDosDateTime(), modeFor(entry));
    // Under the entry's own name: a file there is reused only when it is the user's own and
    // nobody else could have changed it. Otherwise the entry goes to a new file of its own,
    // renamed over that name once whole, so nothing planted there is ever written through.
    std::string ownName;
    if (!created) {
        const std::string_view fileName = extractFileName(entry.directoryName);
        // A directory name with no file part cannot become a file and reads as file not found.
        if (fileName.empty()) return writeFailure(FileErrorCode::FileNotFound);
        ownName = resolveExistingPath(extractionFolder_ + toUtf8(fileName));
        // A reused file is neither marked extracted nor recorded, so deleteWrittenFiles leaves it
        // alone, and its DiskFile says written is false.
        if (!writtenAfresh(entry) && isOwnPrivateFile(ownName))
            return DiskFile{toPublicationPath(ownName), false};
        // A fresh file with the "part" extension and the entry's mode receives the bytes; the
        // rename below keeps that mode.
        created =
            createTempFile(extractionFolder_, "part", currentPackedDosDateTime(), modeFor(entry));
        if (!created) return writeFailure(fileErrorFromErrno(errno));
    }
    // On any failure writeEntryTo has already closed the descriptor and removed the file, so only
    // the error is passed on.
    if (PackageResult<void> written =
            writeEntryTo(reader_, entry, created->descriptor, created->path);
        !written)
        return written.error();
    if (!ownName.empty()) {
        // rename replaces whatever is at ownName in one step, so the old file or the whole entry
        // is there, never part of it. The errno is saved before unlink can change it.
        if (::rename(created->path.c_str(), ownName.c_str()) != 0) {
            const int renameErrno = errno;
            ::unlink(created->path.c_str());
            return writeFailure(fileErrorFromErrno(renameErrno));
        }
        created->path = ownName;
    }
    // Only from here is the entry counted as written. The flag lets GetFile return the path
    // without writing again, and the recorded native path lets deleteWrittenFiles remove it at
    // close.
    entry.extracted = true;
    writtenPaths_.at(indexOf(entry)) = created->path;
    // The hidden option applies to the final path, whether temp name or own name.
    if (extractOptions_ & ExtractOption::HiddenFiles) setHidden(created->path);
    return DiskFile{toPublicationPath(created->path), true};
}

std::optional<std::string> PackageExtractor::findBesidePackage(std::string_view fileName) const {
    const std::string folder = reader_.packageFolder();
    // No file name, or no package folder yet, means nothing to search. Each call starts with an
    // empty visited set.
    if (fileName.empty() || folder.empty()) return std::nullopt;
    std::set<std::pair<dev_t, ino_t>> visited;
    return searchFolder(folder, std::string(fileName), visited);
}

PackageResult<DiskFile> PackageExtractor::GetFile(std::string_view name, bool tempName) {
    if (LibRec* entry = reader_.FindEntryByDirectoryName(name)) {
        // currentName holds the publication path set below on the first write, so a second request
        // writes nothing.
        if (entry->extracted) return DiskFile{entry->currentName, true};
        // Temp names get the "$$$" extension; own names keep the entry's.
        PackageResult<DiskFile> written = WriteEntryToFile(*entry, tempName, tempName ? "$$$" : "");
        if (written) entry->currentName = written->path;
        return written;
    }
    if (std::optional<std::string> found = findOutsidePackage(name))
        return DiskFile{std::move(*found), false};
    return fileFailure(PackageErrorKind::NotFound, FileErrorCode::FileNotFound);
}

bool PackageExtractor::Finds(std::string_view name) const {
    // Same order as GetFile, but an entry counts as found even when writing it would fail. The
    // folder tree beside the package may still be walked.
    return reader_.FindEntryByDirectoryName(name) != nullptr || findOutsidePackage(name);
}

std::optional<std::string> PackageExtractor::findOutsidePackage(std::string_view name) const {
    // The reader maps embedded names only in test runs.
    if (std::optional<std::string> mapped = reader_.resolveEmbeddedName(name)) return mapped;
    std::error_code error;
    // The name as a normalized absolute native path. On error only the beside-package search below
    // can answer.
    const fs::path native = fs::absolute(resolvePublicationPath(name), error).lexically_normal();
    const std::string folder = reader_.packageFolder();
    // The folder ends with "/", so a sibling folder whose name merely starts the same does not
    // match. Example: with package folder /p/, a name resolving to /p/data/x.txt is returned as
    // given, while a bare "x.txt" has no folder part and goes on to the search.
    if (!error && !folder.empty() && !extractFilePath(name).empty() &&
        native.string().starts_with(folder) && isRegularFile(native.string()))
        return std::string(name);
    // Only the file-name part is searched for, so a name whose folder part does not exist can
    // still find a file of that name beside the package.
    if (std::optional<std::string> found = findBesidePackage(extractFileName(name)))
        return toPublicationPath(*found);
    // Last, any regular file at the path itself, wherever it lies.
    if (!error && isRegularFile(native.string())) return std::string(name);
    return std::nullopt;
}

PackageResult<void> PackageExtractor::ExtractEntryAs(std::string_view name,
                                                     std::string_view targetPath,
                                                     bool createEmpty) {
    const LibRec* entry = reader_.FindEntryByDirectoryName(name);
    // With createEmpty, a missing entry still gives an empty file at the target.
    if (entry == nullptr && !createEmpty)
        return PackageError{PackageErrorKind::NotFound, FileErrorCode::FileNotFound,
                            GetMessageText(MessageId::FileDoesNotExist)};
    std::string path;
    // resolveForWriting answers with an errno value when it refuses the target, and that value is
    // mapped like any write error.
    if (const int refused = resolveForWriting(resolvePublicationPath(targetPath), path);
        refused != 0)
        return writeFailure(fileErrorFromErrno(refused));
    // O_NOFOLLOW refuses a link as the last path component, O_TRUNC drops old contents, and the
    // umask narrows 0644 further. Unlike WriteEntryToFile, this writes in place, and the file is
    // not recorded for deletion at exit.
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) return writeFailure(fileErrorFromErrno(errno));
    if (entry == nullptr) {
        ::close(descriptor);
        return {};
    }
    // On failure writeEntryTo deletes the target, so a file replaced here is gone rather than left
    // as it was.
    return writeEntryTo(reader_, *entry, descriptor, path);
}

void PackageExtractor::deleteWrittenFiles(bool deleteFiles) {
    // Example: deleteFiles is set but EXTRACTOP lacks DeleteAtExit, so only the fonts are deleted.
    const bool deleteAll = deleteFiles && (extractOptions_ & ExtractOption::DeleteAtExit);
    const std::vector<LibRec>& entries = reader_.entries();
    // Positions beyond either list are skipped, whichever list is shorter.
    for (std::size_t index = 0; index < writtenPaths_.size() && index < entries.size(); ++index) {
        const LibRec& entry = entries[index];
        // Entries that were reused or never written have no recorded path and stay on disk.
        if (!entry.extracted || writtenPaths_[index].empty()) continue;
        // Fonts were installed for this run only.
        if (deleteAll || entry.type == EntryType::Font) ::unlink(writtenPaths_[index].c_str());
    }
    // Forgetting the paths makes a second call do nothing. A write after this needs start() again,
    // since WriteEntryToFile's at() throws on the empty list.
    writtenPaths_.clear();
}

} // namespace tomelet
