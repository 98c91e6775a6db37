/*
 * Binds the FlashPlay, FlashPause, FlashStop and FlashRewind commands to a Flash object's play,
 * pauseOrContinue, stop and rewind.
 */
#include "objects/media/FlashCommands.h"

#include "engine/CommandCall.h"
#include "objects/media/TTomeletFlash.h"
#include "platform/CodePage.h"

namespace tomelet {
namespace {

const std::string& argument(const CommandCall& call, int number) {
    // Argument numbers count from 1, so number 2 reads values[1].
    return call.arguments.values[static_cast<std::size_t>(number - 1)];
}

void play(CommandCall& call, TTomeletFlash& flash) {
    // The movie loops when argument 2 contains "loop" in any case, anywhere in its text.
    flash.play(containsIgnoreCase(argument(call, 2), "loop"));
}

void pauseOrContinue(CommandCall&, TTomeletFlash& flash) {
    flash.pauseOrContinue();
}

void stop(CommandCall&, TTomeletFlash& flash) {
    flash.stop();
}

void rewind(CommandCall&, TTomeletFlash& flash) {
    flash.rewind();
}

constexpr ObjectCommandRow<TTomeletFlash> FlashRows[] = {
    {CommandId::FlashPlay, play},
    {CommandId::FlashPause, pauseOrContinue},
    {CommandId::FlashStop, stop},
    {CommandId::FlashRewind, rewind},
};

} // namespace

const ObjectCommandFamily& flashCommands() {
    // The family is built once, on first use.
    static constexpr ObjectCommandFamily family = familyOf<FlashRows>();
    return family;
}

} // namespace tomelet
