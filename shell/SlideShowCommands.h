#pragma once

namespace tomelet {

class CommandRegistry;
class Interpreter;
class TWorkForm;

// Binds StartSlideShow, PauseSlideShow and StopSlideShow to the slide show of `window`; a
// show's completion subroutine runs through `interpreter`. (The registry refuses them where
// page changes are not allowed.)
void bindSlideShowCommands(CommandRegistry& registry, TWorkForm& window, Interpreter& interpreter);

} // namespace tomelet
