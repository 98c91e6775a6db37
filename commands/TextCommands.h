#pragma once

#include "engine/CommandCall.h"

#include <string>
#include <string_view>

namespace tomelet {

class CommandRegistry;

// Every occurrence of `find` in `text` replaced, left to right without overlap; without
// `respectCase` the code page's case rules decide what matches. An empty `find` changes
// nothing.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       bool respectCase);

void strLenCommand(CommandCall& call);
void subStrCommand(CommandCall& call);
void strInsCommand(CommandCall& call);
void strDelCommand(CommandCall& call);
void strUpperCommand(CommandCall& call);
void strLowerCommand(CommandCall& call);
void searchStrCommand(CommandCall& call);
void strReplaceCommand(CommandCall& call);
void strParseCommand(CommandCall& call);

void bindTextCommands(CommandRegistry& registry);

} // namespace tomelet
