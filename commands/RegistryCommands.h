#pragma once

#include "engine/CommandCall.h"

#include <cstdint>

namespace tomelet {

class CommandRegistry;
class EmulatedRegistry;

inline constexpr std::int32_t RegistryReadId = 112;
inline constexpr std::int32_t RegistryWriteId = 113;

void registryReadCommand(CommandCall& call, const EmulatedRegistry& store);
void registryWriteCommand(CommandCall& call, EmulatedRegistry& store);

// `store` must outlive the registry's use of the handlers.
void bindRegistryCommands(CommandRegistry& registry, EmulatedRegistry& store);

} // namespace tomelet
