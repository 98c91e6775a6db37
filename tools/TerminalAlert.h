#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace tomelet {

class CommandRegistry;

// The text as lines on a terminal: the dialog's "|" and the script's carriage returns both
// break lines.
std::string terminalLines(std::string_view text);

// AlertBox prints "Title: Message" (the message alone when the title is empty) on `output`
// and the script goes on: a script's way to print when nobody sees a window.
void bindTerminalAlert(CommandRegistry& registry, std::ostream& output);

} // namespace tomelet
