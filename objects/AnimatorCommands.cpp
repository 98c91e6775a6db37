#include "objects/AnimatorCommands.h"

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/IntegerArgument.h"
#include "objects/TTomeletAnimator.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tomelet {
namespace {

// GIFPlay counts loops by the size of the number; what does not read plays endlessly.
int loopsArgument(const std::string& text) {
    const std::int64_t loops = std::llabs(std::int64_t{integerArgument(text)});
    return int(std::min<std::int64_t>(loops, std::numeric_limits<int>::max()));
}

} // namespace

bool isAnimatorCommand(CommandId id) {
    return id == CommandId::GIFPlay || id == CommandId::GIFStop;
}

void runAnimatorCommand(CommandCall& call, TTomeletObj& object) {
    auto* animator = dynamic_cast<TTomeletAnimator*>(&object);
    if (!animator) return;
    if (static_cast<CommandId>(call.command.id) == CommandId::GIFPlay)
        animator->play(loopsArgument(call.arguments[2]));
    else
        animator->stop();
}

} // namespace tomelet
