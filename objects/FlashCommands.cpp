/*
 * Runs the four Flash commands on a Flash object. isFlashCommand picks out their ids.
 * runFlashCommand does nothing unless the object is a TTomeletFlash that has a player; otherwise
 * it hands each command to the matching play, pause, stop or rewind method.
 */
#include "objects/FlashCommands.h"

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "objects/TTomeletFlash.h"
#include "platform/CodePage.h"

namespace tomelet {
namespace {

// Arguments are numbered from 1, so number 2 reads values[1].
const std::string& argument(const CommandCall& call, int number) {
    return call.arguments.values[static_cast<std::size_t>(number - 1)];
}

} // namespace

bool isFlashCommand(CommandId id) {
    switch (id) {
    case CommandId::FlashPlay:
    case CommandId::FlashPause:
    case CommandId::FlashStop:
    case CommandId::FlashRewind:
        return true;
    default:
        return false;
    }
}

void runFlashCommand(CommandCall& call, TTomeletObj& object) {
    auto* flash = dynamic_cast<TTomeletFlash*>(&object);
    if (!flash) return;
    const auto id = static_cast<CommandId>(call.command.id);
    // Without a player every command does nothing.
    if (!flash->player()) return;
    switch (id) {
    case CommandId::FlashPlay:
        // Play loops when its second argument contains "loop" in any letter case, for example
        // "Loop" or "noloop".
        flash->play(containsIgnoreCase(argument(call, 2), "loop"));
        return;
    case CommandId::FlashPause:
        flash->pauseOrContinue();
        return;
    case CommandId::FlashStop:
        flash->stop();
        return;
    case CommandId::FlashRewind:
        flash->rewind();
        return;
    default:
        return;
    }
}

} // namespace tomelet
