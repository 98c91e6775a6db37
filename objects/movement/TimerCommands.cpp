#include "objects/movement/TimerCommands.h"

#include "engine/CommandCall.h"
#include "engine/IntegerArgument.h"
#include "objects/movement/TTomeletTimer.h"

namespace tomelet {
namespace {

// An interval that does not read is 0: the timer runs but never ticks.
constexpr ObjectCommandRow<TTomeletTimer> TimerRows[] = {
    {CommandId::TimerStart,
     [](CommandCall& call, TTomeletTimer& timer) {
         timer.start(integerArgument(call.arguments[2]));
     }},
    {CommandId::TimerStop, [](CommandCall&, TTomeletTimer& timer) { timer.stop(); }},
};

} // namespace

const ObjectCommandFamily& timerCommands() {
    static constexpr ObjectCommandFamily family = familyOf<TimerRows>();
    return family;
}

} // namespace tomelet
