#include "objects/ObjectLookup.h"

#include "engine/CommandCall.h"
#include "engine/VariableStore.h"
#include "objects/ObjectCommands.h"
#include "services/Messages.h"

namespace tomelet {

// Looks up the object named in argument [1] on the pages and window backgrounds. On a miss it sets
// [LastError] to the quoted name, "||" and the message, for example "\"Button1\"||" followed by
// that text, and returns the empty reference.
ObjectReference findOrReport(CommandCall& call, const ObjectPlaces& places) {
    const std::string& name = call.arguments[1];
    ObjectReference found = FindObject(places.pages, places.windowBackgrounds(), name);
    if (!found)
        call.variables.SetLastError("\"" + name + "\"||" +
                                    GetMessageText(MessageId::ObjectDoesNotExist));
    return found;
}

} // namespace tomelet
