#pragma once

#include "engine/CommandCall.h"
#include "engine/TextReplace.h"

#include <string>
#include <string_view>

namespace tomelet {

class CommandRegistry;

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
