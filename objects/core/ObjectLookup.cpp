/*
 * Looks up the object named by the command's argument 1 among the pages and window backgrounds.
 * When no object has that name, [LastError] is set to a does-not-exist message for that name; a
 * successful lookup leaves [LastError] untouched.
 */
#include "objects/core/ObjectLookup.h"

#include "engine/CommandCall.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "messages/NamedMessage.h"
#include "objects/core/ObjectCommands.h"

namespace tomelet {

ObjectReference findOrReport(CommandCall& call, const ObjectPlaces& places) {
    const std::string& name = call.arguments[1];
    ObjectReference found = FindObject(places.pages, places.windowBackgrounds(), name);
    if (!found) call.variables.SetLastError(namedMessage(name, MessageId::ObjectDoesNotExist));
    return found;
}

} // namespace tomelet
