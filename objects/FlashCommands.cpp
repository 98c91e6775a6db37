#include "objects/FlashCommands.h"

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "objects/TTomeletFlash.h"
#include "platform/CodePage.h"

namespace tomelet {
namespace {

const std::string& argument(const CommandCall& call, int number) {
    return call.arguments.values[static_cast<std::size_t>(number - 1)];
}

// What the Flash player the project ships (Ruffle) offers no way to do: its scripting interface
// plays and pauses a movie, but neither moves between frames nor reaches a movie's variables.
void reportUnavailable(CommandCall& call, std::string_view what) {
    call.variables.SetLastError(std::string(call.command.name) +
                                " is not available: the Flash player of this system (Ruffle) "
                                "cannot " +
                                std::string(what) + ".");
}

} // namespace

bool isFlashCommand(CommandId id) {
    switch (id) {
    case CommandId::FlashPlay:
    case CommandId::FlashPause:
    case CommandId::FlashStop:
    case CommandId::FlashRewind:
    case CommandId::FlashGotoFrame:
    case CommandId::FlashForward:
    case CommandId::FlashBack:
    case CommandId::FlashGetVar:
    case CommandId::FlashSetVar:
        return true;
    default:
        return false;
    }
}

void runFlashCommand(CommandCall& call, TTomeletObj& object) {
    auto* flash = dynamic_cast<TTomeletFlash*>(&object);
    if (!flash) return;
    const auto id = static_cast<CommandId>(call.command.id);
    if (id == CommandId::FlashGetVar && !flash->player())
        call.variables.SetVariable(argument(call, 3), "");
    // Without a player every command does nothing.
    if (!flash->player()) return;
    switch (id) {
    case CommandId::FlashPlay:
        flash->play(containsIgnoreCase(argument(call, 2), "loop"));
        return;
    case CommandId::FlashPause:
        flash->pauseOrContinue();
        return;
    case CommandId::FlashStop:
        flash->stop();
        return;
    case CommandId::FlashRewind:
    case CommandId::FlashGotoFrame:
    case CommandId::FlashForward:
    case CommandId::FlashBack:
        reportUnavailable(call, "go to a frame of a movie");
        return;
    case CommandId::FlashGetVar:
        call.variables.SetVariable(argument(call, 3), "");
        reportUnavailable(call, "read a movie's variables");
        return;
    case CommandId::FlashSetVar:
        reportUnavailable(call, "set a movie's variables");
        return;
    default:
        return;
    }
}

} // namespace tomelet
