#include "tools/EntryNaming.h"

#include "package/PackageFormat.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <array>

namespace tomelet {

std::optional<std::string> toCodePageExactly(std::string_view utf8) {
    std::string bytes = fromUtf8(utf8);
    if (toUtf8(bytes) != utf8) return std::nullopt;
    return bytes;
}

std::uint8_t defaultEntryType(std::string_view name) {
    // Every format the player draws, so the directory carries each picture's size.
    static constexpr std::array<std::string_view, 15> Pictures = {
        ".png",  ".gif", ".bmp", ".jpg", ".jpeg", ".jpe", ".jfif", ".tif",
        ".tiff", ".pcx", ".tga", ".ico", ".cur",  ".wmf", ".emf"};
    static constexpr std::array<std::string_view, 3> Fonts = {".ttf", ".otf", ".fon"};
    const std::string_view extension = extractFileExt(name);
    for (std::string_view picture : Pictures)
        if (equalsIgnoreCase(extension, picture)) return EntryType::Picture;
    for (std::string_view font : Fonts)
        if (equalsIgnoreCase(extension, font)) return EntryType::Font;
    if (equalsIgnoreCase(extension, ".dll")) return EntryType::Plugin;
    return EntryType::OrdinaryFile;
}

std::string defaultSourcePath(std::string_view name) {
    // "embedded:", a drive letter, a ":" short name or a network path: only the file name
    // says which file of the folder is meant.
    if (name.find(':') != std::string_view::npos || !extractFileDrive(name).empty())
        return toUtf8(extractFileName(name));
    std::string path;
    for (const char c : toUtf8(name)) {
        const char separated = c == '\\' ? '/' : c;
        if (separated != '/' || !path.empty()) path += separated; // never from the root
    }
    return path;
}

} // namespace tomelet
