#pragma once

#include "objects/core/FindObject.h"

namespace tomelet {

struct CommandCall;
struct ObjectPlaces;

// The object the command's first argument names. When there is none, [LastError] tells which
// name was not found and nothing is returned.
ObjectReference findOrReport(CommandCall& call, const ObjectPlaces& places);

} // namespace tomelet
