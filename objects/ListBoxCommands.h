#pragma once

#include "engine/BuiltInCommands.h"

#include <string>

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// What [LastError] says when a list cannot take more items.
std::string listFullMessage();

// The ListBox commands, which edit the items of list boxes and combo boxes.
bool isListBoxCommand(CommandId id);
// Carries the command out when `object` is a list box or combo box; others ignore it.
void runListBoxCommand(CommandCall& call, TTomeletObj& object);

} // namespace tomelet
