/*
 * Turns publication paths (code-page bytes, "\" or "/" separators, maybe a drive letter) into
 * native UTF-8 paths and finds the special folders. The name-part helpers slice the raw strings
 * and never touch the disk. toNativePath rewrites separators and swaps a drive prefix for
 * driveRoot(); resolveExistingPath then walks the components through candidateEntries and
 * resolveFrom to find the entry a case-insensitive name means. The folder helpers read environment
 * variables, falling back on the password database and then tempFolder; dataFolder feeds both
 * driveRoot and publicationDataFolder.
 */
#include "platform/Paths.h"

#include "platform/CodePage.h"
#include "platform/FileIO.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tomelet {

namespace fs = std::filesystem;

namespace {

// ':' counts as a delimiter, so "C:name" yields "name". The extension set adds '.', so
// find_last_of stops at whichever comes last: in "a.b\c" that is '\', meaning no extension.
constexpr std::string_view NameDelimiters = "\\/:";
constexpr std::string_view ExtensionDelimiters = ".\\/:";

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only an ASCII letter followed by ':' is a drive; "1:x" is a relative name.
bool hasDriveLetter(std::string_view path) {
    return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

std::string withTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Unset and empty are treated alike, so "TOMELET_DRIVE_C=" falls back to the default folder.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// front() is always reachable because environment() never returns an empty string; a relative
// value such as HOME=foo is rejected.
std::optional<std::string> absoluteEnvironmentFolder(const char* name) {
    std::optional<std::string> value = environment(name);
    if (!value || value->front() != '/') return std::nullopt;
    return value;
}

std::string homeFolder() {
    if (std::optional<std::string> home = absoluteEnvironmentFolder("HOME")) return *home;
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return tempFolder();
}

// symlink_status makes a dangling symlink count as existing; any error yields a not-found status,
// which reads as false.
bool pathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The entries of `folder` that may stand for `name`: the name itself when it exists, then the
// entries equal to it without case in the current code page, in byte order. Names the code
// page cannot spell are never matched: their "?" would match any character.
std::vector<std::string> candidateEntries(const std::string& folder, const std::string& name) {
    std::vector<std::string> candidates;
    // "." and ".." are kept as written without a disk check, and the next line stops them from
    // being matched by case.
    if (name == "." || name == ".." || pathExists(folder + name)) candidates.push_back(name);
    if (name == "." || name == "..") return candidates;
    const std::string wanted = fromUtf8(name);
    // A name whose round trip through the code page changes could only be matched through "?", so
    // no case-insensitive search is done for it.
    if (toUtf8(wanted) != name) return candidates;
    std::vector<std::string> others;
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? "." : folder, error);
    // An error while listing ends the loop quietly, keeping whatever was gathered so far.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::string entry = entries->path().filename().string();
        const std::string spelled = fromUtf8(entry);
        // Skipping the exact name keeps it from being listed twice when it exists.
        if (entry != name && toUtf8(spelled) == entry && equalsIgnoreCase(spelled, wanted))
            others.push_back(std::move(entry));
    }
    // Sorting makes the order independent of the order in which the directory lists its entries.
    std::sort(others.begin(), others.end());
    candidates.insert(candidates.end(), others.begin(), others.end());
    return candidates;
}

struct Resolution {
    std::string path;
    bool exists;
};

// Resolves components[index...] inside the existing folder `prefix` ("", "/" or ending with
// "/"). The first candidate, in candidateEntries() order, that leads to an existing path
// wins; when none does, the first candidate's result, so the outcome is deterministic and a
// path to a new file still goes through existing folders.
Resolution resolveFrom(const std::string& prefix, const std::vector<std::string>& components,
                       std::size_t index) {
    // Every component was consumed through an entry that was found on disk (or is "." / ".."), so
    // the path counts as existing.
    if (index == components.size()) return {prefix, true};
    // No "/" is appended after the last component, so a file name is never turned into a folder
    // path.
    const bool isLast = index + 1 == components.size();
    const std::vector<std::string> candidates = candidateEntries(prefix, components[index]);
    // With nothing on disk, the rest is kept as written: prefix "/d/" with remaining ["x",
    // "NEW.TXT"] gives "/d/x/NEW.TXT", exists false.
    if (candidates.empty()) {
        std::string path = prefix;
        for (std::size_t rest = index; rest < components.size(); ++rest) {
            path += components[rest];
            if (rest + 1 < components.size()) path += '/';
        }
        return {std::move(path), false};
    }
    std::optional<Resolution> firstChoice;
    // Depth-first over the candidates; the work grows with the number of case variants at each
    // level.
    for (const std::string& candidate : candidates) {
        Resolution resolution =
            resolveFrom(prefix + candidate + (isLast ? "" : "/"), components, index + 1);
        if (resolution.exists) return resolution;
        if (!firstChoice) firstChoice = std::move(resolution);
    }
    // firstChoice is always set here, since the candidates were not empty.
    return *firstChoice;
}

} // namespace

std::string_view extractFileName(std::string_view path) {
    const std::size_t delimiter = path.find_last_of(NameDelimiters);
    return delimiter == std::string_view::npos ? path : path.substr(delimiter + 1);
}

std::string_view extractFilePath(std::string_view path) {
    const std::size_t delimiter = path.find_last_of(NameDelimiters);
    return delimiter == std::string_view::npos ? std::string_view() : path.substr(0, delimiter + 1);
}

std::string_view extractFileExt(std::string_view path) {
    const std::size_t delimiter = path.find_last_of(ExtensionDelimiters);
    // The last delimiter must itself be the '.': "dir.x\file" stops at '\' and gives "".
    if (delimiter == std::string_view::npos || path[delimiter] != '.') return {};
    return path.substr(delimiter);
}

std::string_view extractFileDrive(std::string_view path) {
    if (hasDriveLetter(path)) return path.substr(0, 2);
    // A network path needs two leading separators, either kind.
    if (path.size() < 2 || !isSeparator(path[0]) || !isSeparator(path[1])) return {};
    // "\\server\share": up to the separator after the share name.
    const auto separatorFrom = [&](std::size_t start) {
        const auto found = std::find_if(path.begin() + start, path.end(), isSeparator);
        return static_cast<std::size_t>(found - path.begin());
    };
    // afterServer is the index of the separator after the server name, or the length. With nothing
    // after it, "\\srv\" (size 6, separator at 5) gives "\\srv".
    const std::size_t afterServer = separatorFrom(2);
    if (afterServer + 1 >= path.size()) return path.substr(0, afterServer);
    // "\\srv\share\x": the search from 6 finds the separator at 11, giving "\\srv\share".
    return path.substr(0, separatorFrom(afterServer + 1));
}

std::string changeFileExt(std::string_view path, std::string_view extension) {
    const std::size_t delimiter = path.find_last_of(ExtensionDelimiters);
    // The extension is dropped before appending, so changeFileExt("a.txt", "") gives "a".
    const bool hasExtension = delimiter != std::string_view::npos && path[delimiter] == '.';
    std::string result(hasExtension ? path.substr(0, delimiter) : path);
    result += extension;
    return result;
}

std::string driveRoot(char letter) {
    if (!isAsciiLetter(letter)) return {};
    // Clearing bit 0x20 upper-cases an ASCII letter and setting it lower-cases one: 'c' reads
    // TOMELET_DRIVE_C and otherwise maps to ".../drives/c/".
    const char upperLetter = static_cast<char>(letter & ~0x20);
    const std::string variable = std::string("TOMELET_DRIVE_") + upperLetter;
    if (std::optional<std::string> folder = environment(variable.c_str()))
        return withTrailingSlash(*folder);
    // Z: means "/" only when TOMELET_DRIVE_Z is unset or empty.
    if (upperLetter == 'Z') return "/";
    return dataFolder() + "tomelet/drives/" + static_cast<char>(letter | 0x20) + "/";
}

std::string toNativePath(std::string_view publicationPath) {
    std::string root;
    std::string_view rest = publicationPath;
    // "C:foo" and "C:\foo" both become root + "foo": a drive-relative path is taken from the
    // drive's root.
    if (hasDriveLetter(publicationPath)) {
        root = driveRoot(publicationPath[0]);
        rest.remove_prefix(2);
        while (!rest.empty() && isSeparator(rest.front()))
            rest.remove_prefix(1);
    }
    std::string separated;
    separated.reserve(rest.size());
    for (const char c : rest) {
        if (isSeparator(c)) {
            // Runs of separators collapse to one "/"; a leading one on a path without a drive
            // stays, so it remains absolute.
            if (separated.empty() || separated.back() != '/') separated += '/';
        } else {
            separated += c;
        }
    }
    // Only the rest is converted to UTF-8; the root is already native.
    return root + toUtf8(separated);
}

std::string resolveExistingPath(std::string_view nativePath) {
    const std::string path(nativePath);
    if (path.empty() || pathExists(path)) return path;

    std::vector<std::string> components;
    // Empty pieces from "//" are dropped; a leading "/" comes back through the "/" prefix below.
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) components.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }

    std::string resolved = resolveFrom(path.front() == '/' ? "/" : "", components, 0).path;
    // A trailing "/" in the input is restored, so a folder path still ends with one.
    if (path.back() == '/' && !resolved.empty() && resolved.back() != '/') resolved += '/';
    return resolved;
}

std::string resolvePublicationPath(std::string_view publicationPath) {
    return resolveExistingPath(toNativePath(publicationPath));
}

std::string toPublicationPath(std::string_view nativePath) {
    return fromUtf8(nativePath);
}

std::string tempFolder() {
    // Unlike the XDG variables, TMPDIR is not required to be absolute.
    return withTrailingSlash(environment("TMPDIR").value_or("/tmp"));
}

std::string configFolder() {
    if (std::optional<std::string> folder = absoluteEnvironmentFolder("XDG_CONFIG_HOME"))
        return withTrailingSlash(*folder);
    return withTrailingSlash(homeFolder()) + ".config/";
}

std::string dataFolder() {
    if (std::optional<std::string> folder = absoluteEnvironmentFolder("XDG_DATA_HOME"))
        return withTrailingSlash(*folder);
    return withTrailingSlash(homeFolder()) + ".local/share/";
}

std::string publicationDataFolder(std::string_view publicationName) {
    std::string name = toUtf8(publicationName);
    for (char& c : name) {
        // Runs after the UTF-8 conversion, so bytes of multibyte sequences (all 0x80 or above) are
        // left alone.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    // "" becomes "_", "." becomes "__" and ".." becomes "___", never a name that points upward.
    if (name.empty() || name == "." || name == "..") name = std::string(name.size() + 1, '_');
    return dataFolder() + "tomelet/" + name + "/";
}

std::string createdFolder(const fs::path& nativePath) {
    std::error_code error;
    fs::create_directories(nativePath, error);
    // An existing regular file of that name makes the result empty through the is_directory check.
    if (error || !fs::is_directory(nativePath, error)) return {};
    return withTrailingSlash(nativePath.string());
}

std::string windowsFolder() {
    // Resolving first reuses an existing folder of any case, such as ".../drives/c/windows/".
    return createdFolder(resolvePublicationPath("C:\\Windows"));
}

std::string systemFolder() {
    return createdFolder(resolvePublicationPath("C:\\Windows\\System32"));
}

std::optional<std::string> documentsFolder() {
    // The file holds a dozen short lines; anything much longer is not one.
    std::string text;
    // readFile returns nonzero on failure; the 64 KiB cap bounds what a stray large file can cost.
    if (readFile(configFolder() + "user-dirs.dirs", text, 64 * 1024) != 0) return std::nullopt;
    return userDirsFolder(text, "XDG_DOCUMENTS_DIR", homeFolder());
}

std::optional<std::string> userDirsFolder(std::string_view text, std::string_view key,
                                          std::string_view home) {
    std::optional<std::string> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") continue;
        std::string_view value = line.substr(key.size() + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.remove_suffix(1);
        // A later line for the same key always replaces an earlier one, even when it is malformed
        // and leaves nothing.
        found.reset();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::string folder;
        // "$HOME" alone gives the home folder; "$HOME/Docs" gives home + "/Docs"; "$HOMEX" is not
        // taken.
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            folder = std::string(home) + std::string(value.substr(5));
        } else if (value.starts_with('/')) {
            folder = value;
        } else {
            continue;
        }
        // Quotes, backslashes, "$" and backticks would need shell escaping or expansion, which is
        // not interpreted, so such values are dropped.
        if (folder.find_first_of("\"\\$`") != std::string::npos) continue;
        const std::string asFolder = withTrailingSlash(folder);
        // Compared with trailing slashes on both sides, so "$HOME/" and "$HOME" both count as
        // switched off.
        if (asFolder == withTrailingSlash(std::string(home))) continue;
        found = asFolder;
    }
    return found;
}

bool setHidden(const fs::path& nativePath) {
    return pathExists(nativePath);
}

} // namespace tomelet
