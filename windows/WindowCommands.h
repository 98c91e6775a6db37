#pragma once

#include <functional>

namespace tomelet {

class CommandRegistry;
class FloatingWindowList;

// ImageWindow, TextWindow, CustomWindow, CloseWindow and CloseCustomWindow on `windows`;
// `closeFindWindow` closes the find window for CloseWindow. `windows` must outlive the
// registry's handlers.
void bindWindowCommands(CommandRegistry& registry, FloatingWindowList& windows,
                        std::function<void()> closeFindWindow);

} // namespace tomelet
