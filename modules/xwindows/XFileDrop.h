#pragma once

#include <X11/Xlib.h>
#include <string>
#include <vector>

namespace tomelet {

// Drops files on a window the way a file manager does, through the X drag-and-drop protocol
// (XDND): the window is told of a drag of a file list entering it at its corner, and when it
// accepts, the files are dropped there and handed over as a list of file addresses.
// An error text when the drop fails.
std::string dropFiles(Display* display, Window target, const std::vector<std::string>& paths);

} // namespace tomelet
