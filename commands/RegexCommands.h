#pragma once

#include "engine/CommandCall.h"

namespace tomelet {

class CommandRegistry;

// A failing expression sets [LastError] to the engine's message and assigns nothing; success
// leaves [LastError] as it was.
void strRegexIsMatchCommand(CommandCall& call);
void strRegexPosCommand(CommandCall& call);
void strRegexListCommand(CommandCall& call);
void strRegexSplitCommand(CommandCall& call);
void strRegexReplaceCommand(CommandCall& call);
void strRegexSubstituteCommand(CommandCall& call);

void bindRegexCommands(CommandRegistry& registry);

} // namespace tomelet
