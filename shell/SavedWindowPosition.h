#pragma once

#include "platform/EmulatedRegistry.h"

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// Where WINDOWREGKEY keeps the window's position: the part before its first "\" names the
// root (any name that is not a root's means the current user's), the rest is a key path
// whose last component names the value.
struct WindowPositionValue {
    RegistryRoot root = RegistryRoot::CurrentUser;
    std::string keyPath;
    std::string valueName;
};
// None when the key is empty or names no value.
std::optional<WindowPositionValue> windowPositionValue(std::string_view windowRegistryKey);

// The restored (not maximized) rectangle and whether the window is maximized.
struct SavedWindowPosition {
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
    bool maximized = false;
};

// "left,top,width,height,maximized" in decimal, maximized 1 or 0.
std::string windowPositionText(int left, int top, int width, int height, bool maximized);
// Reads the fields that are integers; fields are separated by commas and may be quoted.
SavedWindowPosition readWindowPosition(std::string_view text);

// A saved left (or top) that lies beyond the desktop puts the window against the desktop's
// far edge instead, so a position saved on a larger desktop stays reachable.
int keptOnDesktop(int position, int desktopExtent, int windowExtent);

} // namespace tomelet
