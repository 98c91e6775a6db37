/*
 * Sets a track bar's lower or upper end from the command's integer argument 2.
 */
#include "objects/TrackBarCommands.h"

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/IntegerArgument.h"
#include "objects/TTomeletTrackBar.h"

namespace tomelet {

bool isTrackBarCommand(CommandId id) {
    return id == CommandId::TrackBarSetMin || id == CommandId::TrackBarSetMax;
}

void runTrackBarCommand(CommandCall& call, TTomeletObj& object) {
    auto* trackBar = dynamic_cast<TTomeletTrackBar*>(&object);
    // Any object that is not a track bar ignores the command.
    if (!trackBar) return;
    // Both commands read the same argument; only the command id chooses which end it sets.
    const int end = integerArgument(call.arguments[2]);
    if (static_cast<CommandId>(call.command.id) == CommandId::TrackBarSetMin)
        trackBar->setMinimum(end);
    else
        trackBar->setMaximum(end);
}

} // namespace tomelet
