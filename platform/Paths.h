#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// File names as publications write them: bytes in the code page, "\" (or "/") between
// components, maybe a drive letter. The helpers below work on those strings unchanged; the
// path functions turn them into native (UTF-8, "/"-separated) paths for the file system.

// ---- Windows-style name parts (on publication strings, bytes) ----
// A separator is "\" or "/"; the file-name part also starts after a ":" (the drive, or the
// "embedded:" prefix of package names).

// "C:\a\b.txt" -> "b.txt"; "embedded:\\\flash.ocx" -> "flash.ocx"; "dir\" -> "".
std::string_view extractFileName(std::string_view path);
// Up to and including the last separator or ":": "C:\a\b.txt" -> "C:\a\"; "noext" -> "".
std::string_view extractFilePath(std::string_view path);
// From the last "." of the file-name part, with the ".": "C:\a\b.c.d" -> ".d"; "noext" -> "".
std::string_view extractFileExt(std::string_view path);
// "C:" for a drive-letter path, "\\server\share" for a network path, else "".
std::string_view extractFileDrive(std::string_view path);
// Replaces the extension of the file-name part (adds it when there is none; an empty
// extension removes it). `extension` carries its ".".
std::string changeFileExt(std::string_view path, std::string_view extension);

// ---- publication paths to native paths ----

// Drive letters map to native folders through one table:
//   - TOMELET_DRIVE_<LETTER> (for example TOMELET_DRIVE_C=/srv/publication-data) names the
//     folder for that letter when set and not empty;
//   - otherwise Z: is the file-system root "/", as Wine does, so a Linux path can also be
//     written "Z:\home\...";
//   - every other letter is a folder of its own under the user's data folder,
//     $XDG_DATA_HOME/tomelet/drives/<letter> (~/.local/share/... when unset), lower-case
//     letter. A publication's hard-coded "C:\Program Files\..." or "D:\Data\..." thus lands
//     in a private, writable place instead of the system's root, and never in another
//     program's files.
// Returns the native folder, ending with "/". `letter` is A-Z or a-z.
std::string driveRoot(char letter);

// Turns a publication path into a native path: "\" becomes "/", repeated separators collapse,
// a drive-letter prefix ("C:\", "c:/", "C:" + relative) is replaced by driveRoot(), and the
// bytes are converted from the current code page to UTF-8. Paths without a drive stay
// relative or absolute as written. Nothing is looked up on disk.
std::string toNativePath(std::string_view publicationPath);

// Finds the file a native path means on a case-sensitive file system. When the exact path
// exists it is returned unchanged. Otherwise each component is resolved in turn against the
// entries of its folder: the entry of the same name first, then those equal without case in
// the current code page in sorted (byte) order; the first choice that leads to an existing
// path wins, so the result is deterministic. When no choice leads to an existing path, the
// first choices are taken as far as they go and the rest is kept as written, so a new file
// still lands in the existing folder: "C:\Data\NEW.TXT" goes into an existing ".../data/".
std::string resolveExistingPath(std::string_view nativePath);

// toNativePath() followed by resolveExistingPath(): what every file operation on a name
// given by a script or the publication uses.
std::string resolvePublicationPath(std::string_view publicationPath);

// A native path as a publication string (code-page bytes), for values handed to scripts.
std::string toPublicationPath(std::string_view nativePath);

// ---- special folders (native, each ending with "/") ----

// $TMPDIR when set and not empty, else /tmp.
std::string tempFolder();
// $XDG_CONFIG_HOME when set and absolute, else ~/.config.
std::string configFolder();
// $XDG_DATA_HOME when set and absolute, else ~/.local/share.
std::string dataFolder();
// A folder for one publication's own files under dataFolder()/tomelet/, named after the
// publication (code-page bytes; characters that cannot be part of a file name become "_").
// Not created.
std::string publicationDataFolder(std::string_view publicationName);

// Creates the folder and its parents when missing. Returns it ending with "/", or empty when
// it cannot be created or is not a folder.
std::string createdFolder(const std::filesystem::path& nativePath);

// The folders that play the Windows and system folders' roles: the ones "C:\Windows\" and
// "C:\Windows\System32\" mean through the drive table, so a file a script puts there is
// found under either name. Created when missing, since publications take their existence
// for granted; empty when they cannot be created.
std::string windowsFolder();
std::string systemFolder();

// The user's documents folder: XDG_DOCUMENTS_DIR of the xdg-user-dirs file in configFolder().
// Nothing when the file is missing or names none: Linux has no documents folder of its own.
std::optional<std::string> documentsFolder();
// The folder an xdg-user-dirs text gives for `key` ("XDG_DOCUMENTS_DIR"), with a leading
// "$HOME" replaced by `home`; nothing when the key is missing, its value is not a quoted
// "$HOME/..." or absolute path, or it is the home folder itself (the xdg-user-dirs way of
// switching the folder off). Ends with "/".
std::optional<std::string> userDirsFolder(std::string_view text, std::string_view key,
                                          std::string_view home);

// Linux has no hidden attribute, and renaming the file to a dot-name would break the name
// the publication goes on using, so nothing on disk changes. Returns whether the file exists,
// which is when Windows would have succeeded.
bool setHidden(const std::filesystem::path& nativePath);

} // namespace tomelet
