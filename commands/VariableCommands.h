#pragma once

#include "engine/CommandCall.h"

#include <cstdint>

namespace tomelet {

class CommandRegistry;

inline constexpr std::int32_t SetVarId = 46;
inline constexpr std::int32_t DefineVarId = 142;
inline constexpr std::int32_t DeleteArrayId = 121;
inline constexpr std::int32_t GetArrayInfoId = 194;
inline constexpr std::int32_t PopulateStrId = 207;
inline constexpr std::int32_t SaveVariablesId = 73;
inline constexpr std::int32_t LoadVariablesId = 74;
inline constexpr std::int32_t ClearVariablesId = 75;

// SetVar and DefineVar take their arguments as written and prepare them themselves; the other
// handlers receive them prepared by kind.
void setVarCommand(CommandCall& call);
void defineVarCommand(CommandCall& call);
void deleteArrayCommand(CommandCall& call);
void getArrayInfoCommand(CommandCall& call);
void populateStrCommand(CommandCall& call);
void saveVariablesCommand(CommandCall& call);
void loadVariablesCommand(CommandCall& call);
void clearVariablesCommand(CommandCall& call);

void bindVariableCommands(CommandRegistry& registry);

} // namespace tomelet
