/*
 * Splits a WINDOWREGKEY into root, key path and value name, and writes and reads the
 * comma-separated text kept in that value. readWindowPosition reads what windowPositionText
 * writes. keptOnDesktop then pulls a read coordinate back onto a smaller desktop.
 */
#include "shell/SavedWindowPosition.h"

#include "commands/RegistryValueText.h"
#include "engine/LenientNumber.h"

#include <algorithm>

namespace tomelet {

std::optional<WindowPositionValue> windowPositionValue(std::string_view windowRegistryKey) {
    const std::size_t rootEnd = windowRegistryKey.find('\\');
    if (rootEnd == std::string_view::npos) return std::nullopt;
    // Example: "HKCU\Software\Pub\Pos" gives the root registryRootNamed("HKCU"), keyPath
    // "Software\Pub" and valueName "Pos". "HKCU\Pos" has no second backslash, so keyPath stays
    // empty. A key with no backslash, or one ending in a backslash, gives none.
    const std::string_view path = windowRegistryKey.substr(rootEnd + 1);
    const std::size_t valueStart = path.rfind('\\');
    WindowPositionValue value;
    value.root = registryRootNamed(windowRegistryKey.substr(0, rootEnd));
    if (valueStart != std::string_view::npos) value.keyPath = path.substr(0, valueStart);
    value.valueName = path.substr(valueStart == std::string_view::npos ? 0 : valueStart + 1);
    if (value.valueName.empty()) return std::nullopt;
    return value;
}

std::string windowPositionText(int left, int top, int width, int height, bool maximized) {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) + "," +
           std::to_string(height) + "," + (maximized ? "1" : "0");
}

SavedWindowPosition readWindowPosition(std::string_view text) {
    std::optional<int> fields[5];
    // Fields fill in order. Once the text runs out, the rest stay empty. A field that does not
    // read as an integer is empty without shifting the later ones, and text after the fifth comma
    // is ignored.
    for (std::optional<int>& field : fields) {
        if (text.empty()) break;
        const std::size_t comma = text.find(',');
        std::string_view item = trimmedBlanks(text.substr(0, comma));
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
            item = item.substr(1, item.size() - 2);
        field = readInteger(item);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    // Only a fifth field that reads exactly 1 means maximized. A missing field or any other number
    // does not.
    return {fields[0], fields[1], fields[2], fields[3], fields[4] == 1};
}

int keptOnDesktop(int position, int desktopExtent, int windowExtent) {
    // Example: position 2000 on a 1920-wide desktop with an 800-wide window gives 1120, and a
    // window wider than the desktop gives 0. A position equal to the extent, or a negative one, is
    // kept as it is.
    return position > desktopExtent ? std::max(0, desktopExtent - windowExtent) : position;
}

} // namespace tomelet
