#include "objects/TimerCommands.h"

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/IntegerArgument.h"
#include "objects/TTomeletTimer.h"

namespace tomelet {

bool isTimerCommand(CommandId id) {
    return id == CommandId::TimerStart || id == CommandId::TimerStop;
}

void runTimerCommand(CommandCall& call, TTomeletObj& object) {
    auto* timer = dynamic_cast<TTomeletTimer*>(&object);
    if (!timer) return;
    // An interval that does not read is 0: the timer runs but never ticks.
    if (static_cast<CommandId>(call.command.id) == CommandId::TimerStart)
        timer->start(integerArgument(call.arguments[2]));
    else
        timer->stop();
}

} // namespace tomelet
