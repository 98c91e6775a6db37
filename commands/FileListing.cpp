/*
 * Carries out FileList: the names that match any of a pattern's masks, taken from a disk folder or
 * from the package's embedded files, are joined by carriage returns into a variable. readOptions
 * and splitPattern read the arguments. forEachFolderEntry, listTestRunFiles or listPackageEntries
 * find the candidates. Each accepted name goes through NameList, which places the separators and
 * strips extensions on request.
 */
#include "commands/FileListing.h"

#include "commands/DataPath.h"
#include "engine/CommandCall.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/Paths.h"

#include <cerrno>
#include <dirent.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace tomelet {

namespace {

constexpr std::string_view PublicationTextName = "RUNTIME.PUB";

struct ListingOptions {
    bool files = true;
    bool folders = false;
    bool withoutExtensions = false;
};

// Each word is looked for as a substring of the upper-cased text, in any order. Files stay listed
// unless FOLDERS appears without FILES: "folders" gives folders only, "files folders" gives both,
// and an empty text gives files only.
ListingOptions readOptions(std::string_view text) {
    const std::string words = upper(text);
    ListingOptions options;
    options.folders = words.find("FOLDERS") != std::string::npos;
    options.files = !options.folders || words.find("FILES") != std::string::npos;
    options.withoutExtensions = words.find("NOEXT") != std::string::npos;
    return options;
}

struct Pattern {
    std::string folder;
    std::vector<std::string> masks;
};

// "C:\docs\*.txt|*.doc": the folder, then masks separated by "|".
Pattern splitPattern(std::string_view text) {
    // For "*.txt|*.doc" left after the folder, the first pass keeps "*.txt" and drops six bytes.
    // The second pass finds no bar, keeps "*.doc" and empties the view. Empty masks, as in
    // "*.txt||", are skipped, and no mask at all means "*.*".
    Pattern pattern;
    const std::size_t bar = text.find('|');
    const std::string_view first = text.substr(0, bar);
    pattern.folder = extractFilePath(first);
    std::string_view masks = text.substr(pattern.folder.size());
    while (!masks.empty()) {
        const std::size_t end = std::min(masks.find('|'), masks.size());
        if (end > 0) pattern.masks.emplace_back(masks.substr(0, end));
        masks.remove_prefix(std::min(end + 1, masks.size()));
    }
    if (pattern.masks.empty()) pattern.masks.emplace_back("*.*");
    return pattern;
}

bool matchesAny(std::string_view name, const std::vector<std::string>& masks) {
    for (const std::string& mask : masks)
        if (matchesFileMask(name, mask)) return true;
    return false;
}

// Holds the options by reference, so they must outlive the list, as FileList's local options do.
// listed_, not an empty text, decides on a separator, so an empty first name still gets one before
// the next name.
class NameList {
public:
    explicit NameList(const ListingOptions& options) : options_(options) {}
    void add(std::string_view name) {
        // A name can be empty: ".profile" without its extension.
        if (listed_) text_ += '\r';
        // With NOEXT the extension is changed to nothing, so "a.txt" is listed as "a".
        text_ += options_.withoutExtensions ? changeFileExt(name, "") : std::string(name);
        listed_ = true;
    }
    const std::string& text() const { return text_; }

private:
    const ListingOptions& options_;
    std::string text_;
    bool listed_ = false;
};

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// Hands the publication name of every file (or folder, as the options ask) of a native
// folder to `visit`. 0, or the errno value of a folder that cannot be read.
int forEachFolderEntry(const std::string& nativeFolder, const ListingOptions& options,
                       const std::function<void(const std::string& name)>& visit) {
    const std::string folder = nativeFolder.empty() ? std::string("./") : nativeFolder;
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folder.c_str()));
    if (!directory) return errno;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared before each call, so the end of the folder returns 0.
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) return errno;
        const std::string_view nativeName = entry->d_name;
        if (nativeName == "." || nativeName == "..") continue;
        bool isFolder = entry->d_type == DT_DIR;
        // When the entry type is unknown or a link, stat follows the link. A link to a folder
        // counts as a folder, and one that stat cannot follow counts as a file.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status {};
            const std::string path = folder + (folder.back() == '/' ? "" : "/") + entry->d_name;
            isFolder = ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder ? !options.folders : !options.files) continue;
        visit(toPublicationPath(nativeName));
    }
}

// A test run's stand-ins: plain names, and wildcard entries that bring the matching files of
// their disk folder.
void listTestRunFiles(const EmbeddedFileMap& map, const std::vector<std::string>& masks,
                      const ListingOptions& options, NameList& names) {
    if (!options.files) return;
    for (const EmbeddedFileMap::Entry& entry : map.entries()) {
        if (entry.name.find_first_of("*?") == std::string::npos) {
            if (matchesAny(entry.name, masks)) names.add(entry.name);
            continue;
        }
        // A wildcard entry's path ends in a disk mask. That folder is read with default options,
        // files only, and a disk name must match both that mask and one of the pattern's masks. A
        // folder that cannot be read adds nothing, because its error is ignored.
        const std::string_view diskMask = extractFileName(entry.path);
        forEachFolderEntry(resolvePublicationPath(extractFilePath(entry.path)), {},
                           [&](const std::string& name) {
                               if (matchesFileMask(name, diskMask) && matchesAny(name, masks))
                                   names.add(name);
                           });
    }
}

void listPackageEntries(const PackageReader& package, std::string_view publicationFolder,
                        const std::vector<std::string>& masks, const ListingOptions& options,
                        NameList& names) {
    if (!options.files) return;
    // Entries stored under a path on the publication's own drive are the author's files
    // referenced by path, not embedded ones.
    const std::string_view ownDrive = publicationFolder.substr(0, 3);
    const std::vector<LibRec>& entries = package.entries();
    // Entries are visited from last to first, so the names come out in the reverse of the
    // package's order.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::string_view name = withoutEmbeddedPrefix(entry->directoryName);
        if (equalsIgnoreCase(name, PublicationTextName)) continue;
        if (ownDrive.size() == 3 && equalsIgnoreCase(name.substr(0, 3), ownDrive)) continue;
        const std::string_view fileName = extractFileName(name);
        if (!fileName.empty() && matchesAny(fileName, masks)) names.add(fileName);
    }
}

} // namespace

// "*.*" becomes "*" so that names without a dot match too. On a mismatch after a star, the star
// takes one more byte of the name and the mask resumes just after it. For "ab.txt" and "*.txt":
// "." fails against "a" and then "b", the star takes both, and ".txt" matches the rest.
bool matchesFileMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*") mask = "*";
    // Greedy matching with one backtrack point: the last "*" seen.
    std::size_t nameIndex = 0;
    std::size_t maskIndex = 0;
    std::size_t starMask = std::string_view::npos;
    std::size_t starName = 0;
    while (nameIndex < name.size()) {
        if (maskIndex < mask.size() &&
            (mask[maskIndex] == '?' || lower(mask[maskIndex]) == lower(name[nameIndex]))) {
            ++nameIndex;
            ++maskIndex;
        } else if (maskIndex < mask.size() && mask[maskIndex] == '*') {
            starMask = maskIndex++;
            starName = nameIndex;
        } else if (starMask != std::string_view::npos) {
            maskIndex = starMask + 1;
            nameIndex = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up and only stars may remain, so "" matches "*" but not "?".
    while (maskIndex < mask.size() && mask[maskIndex] == '*')
        ++maskIndex;
    return maskIndex == mask.size();
}

// Arguments: 1 the pattern, 2 the option words, 3 the variable that receives the names.
void FileList(CommandCall& call) {
    const std::string& patternText = call.arguments[1];
    const ListingOptions options = readOptions(call.arguments[2]);
    const std::string& target = call.arguments[3];
    NameList names(options);

    // Without a package the embedded list is empty; in this branch [LastError] is always cleared.
    if (isEmbeddedReference(patternText)) {
        const Pattern pattern = splitPattern(withoutEmbeddedPrefix(patternText));
        if (call.package != nullptr) {
            const PackageReader& package = call.package->reader();
            if (package.directory().isTestRun())
                listTestRunFiles(package.embeddedFileMap(), pattern.masks, options, names);
            else
                listPackageEntries(package, publicationFolder(call.variables), pattern.masks,
                                   options, names);
        }
        call.variables.SetVariable(target, names.text());
        return call.variables.SetLastError({});
    }

    const Pattern pattern = splitPattern(patternText);
    const std::string folder = resolvePublicationPath(pattern.folder);
    const int error = forEachFolderEntry(folder, options, [&](const std::string& name) {
        if (matchesAny(name, pattern.masks)) names.add(name);
    });
    // A folder that fails partway through reading also lands here, and the names already found are
    // dropped.
    if (error != 0) {
        call.variables.SetVariable(target, {});
        // A folder that does not exist is a path error, as Windows reports it.
        return call.variables.SetLastError(
            error == ENOENT ? FileErrorText(FileErrorCode::PathNotFound) : fileErrorMessage(error));
    }
    call.variables.SetVariable(target, names.text());
    call.variables.SetLastError({});
}

} // namespace tomelet
