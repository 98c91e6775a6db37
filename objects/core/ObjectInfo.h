#pragma once

namespace tomelet {

struct CommandCall;
struct ObjectPlaces;

// GetObjectInfo: one property of the named object as text, into the variable; the variable
// receives the empty text for an unknown object or information type.
void getObjectInfo(CommandCall& call, const ObjectPlaces& places);

} // namespace tomelet
