#pragma once

#include "engine/CommandCall.h"

#include <cstdint>

namespace tomelet {

class CommandRegistry;

inline constexpr std::int32_t StrRegexIsMatchId = 214;
inline constexpr std::int32_t StrRegexPosId = 215;
inline constexpr std::int32_t StrRegexListId = 216;
inline constexpr std::int32_t StrRegexSplitId = 217;
inline constexpr std::int32_t StrRegexReplaceId = 218;
inline constexpr std::int32_t StrRegexSubstituteId = 219;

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
