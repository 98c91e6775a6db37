/*
 * Binds MediaPlayerPlay, MediaPlayerPause, MediaPlayerStop and MediaPlayerRewind to methods of a
 * media player object. No handler reads the call's arguments.
 */
#include "objects/media/MediaPlayerCommands.h"

#include "engine/CommandCall.h"
#include "objects/media/TTomeletMediaPlayer.h"

namespace tomelet {

namespace {

// Each row pairs a command id with a lambda that forwards to one method of the object.
constexpr ObjectCommandRow<TTomeletMediaPlayer> MediaPlayerRows[] = {
    {CommandId::MediaPlayerPlay,
     [](CommandCall&, TTomeletMediaPlayer& player) { player.playWithAction(); }},
    {CommandId::MediaPlayerPause,
     [](CommandCall&, TTomeletMediaPlayer& player) { player.pauseOrContinue(); }},
    {CommandId::MediaPlayerStop,
     [](CommandCall&, TTomeletMediaPlayer& player) { player.stopWithAction(); }},
    {CommandId::MediaPlayerRewind,
     [](CommandCall&, TTomeletMediaPlayer& player) { player.stopAndRewind(); }},
};

} // namespace

const ObjectCommandFamily& mediaPlayerCommands() {
    static constexpr ObjectCommandFamily family = familyOf<MediaPlayerRows>();
    return family;
}

} // namespace tomelet
