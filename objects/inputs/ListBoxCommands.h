#pragma once

#include "objects/core/ObjectCommandFamily.h"

#include <string>

namespace tomelet {

// What [LastError] says when a list cannot take more items.
std::string listFullMessage();

// The ListBox commands, which edit the items of list boxes and combo boxes.
const ObjectCommandFamily& listBoxCommands();

} // namespace tomelet
