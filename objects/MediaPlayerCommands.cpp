/*
 * Runs the MediaPlayer commands. runMediaPlayerCommand does nothing unless the object is a
 * TTomeletMediaPlayer. Otherwise it maps Play, Pause, Stop and Rewind to the player's methods, and
 * Pause toggles between pausing and continuing.
 */
#include "objects/MediaPlayerCommands.h"

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "objects/TTomeletMediaPlayer.h"

namespace tomelet {

bool isMediaPlayerCommand(CommandId id) {
    return id == CommandId::MediaPlayerPlay || id == CommandId::MediaPlayerPause ||
           id == CommandId::MediaPlayerStop || id == CommandId::MediaPlayerRewind;
}

void runMediaPlayerCommand(CommandCall& call, TTomeletObj& object) {
    auto* player = dynamic_cast<TTomeletMediaPlayer*>(&object);
    if (!player) return;
    switch (static_cast<CommandId>(call.command.id)) {
    // Play and Stop use the variants that also carry out the player's action; Rewind stops and
    // goes back to the start.
    case CommandId::MediaPlayerPlay:
        player->playWithAction();
        return;
    case CommandId::MediaPlayerPause:
        player->pauseOrContinue();
        return;
    case CommandId::MediaPlayerStop:
        player->stopWithAction();
        return;
    case CommandId::MediaPlayerRewind:
        player->stopAndRewind();
        return;
    default:
        return;
    }
}

} // namespace tomelet
