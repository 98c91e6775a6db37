/*
 * Binds TrackBarSetMin and TrackBarSetMax to a track bar's setMinimum and setMaximum. Each takes
 * its integer from the call's argument at index 2, read by integerArgument.
 */
#include "objects/inputs/TrackBarCommands.h"

#include "engine/CommandCall.h"
#include "engine/IntegerArgument.h"
#include "objects/inputs/TTomeletTrackBar.h"

namespace tomelet {

namespace {

constexpr ObjectCommandRow<TTomeletTrackBar> TrackBarRows[] = {
    {CommandId::TrackBarSetMin,
     [](CommandCall& call, TTomeletTrackBar& trackBar) {
         trackBar.setMinimum(integerArgument(call.arguments[2]));
     }},
    {CommandId::TrackBarSetMax,
     [](CommandCall& call, TTomeletTrackBar& trackBar) {
         trackBar.setMaximum(integerArgument(call.arguments[2]));
     }},
};

} // namespace

const ObjectCommandFamily& trackBarCommands() {
    // The family is built from the rows above on the first call, and every later caller gets that
    // same family.
    static constexpr ObjectCommandFamily family = familyOf<TrackBarRows>();
    return family;
}

} // namespace tomelet
