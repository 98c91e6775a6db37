#pragma once

#include <functional>

namespace tomelet {

class CommandRegistry;
class TWindowList;

// ImageWindow, TextWindow, CustomWindow, CloseWindow and CloseCustomWindow on `windows`;
// `closeFindWindow` closes the find window for CloseWindow. `windows` must outlive the
// registry's handlers.
void bindWindowCommands(CommandRegistry& registry, TWindowList& windows,
                        std::function<void()> closeFindWindow);

} // namespace tomelet
