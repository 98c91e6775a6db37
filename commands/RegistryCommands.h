#pragma once

#include "engine/CommandCall.h"

namespace tomelet {

class CommandRegistry;
class EmulatedRegistry;

void registryReadCommand(CommandCall& call, const EmulatedRegistry& store);
void registryWriteCommand(CommandCall& call, EmulatedRegistry& store);

// `store` must outlive the registry's use of the handlers.
void bindRegistryCommands(CommandRegistry& registry, EmulatedRegistry& store);

} // namespace tomelet
