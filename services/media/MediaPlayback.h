#pragma once

#include "engine/CommandCall.h"
#include "imaging/Bitmap.h"
#include "services/media/CartoonMotion.h"
#include "services/media/MciInterpreter.h"
#include "services/media/MediaList.h"
#include "services/media/MixerVolume.h"

#include <functional>
#include <memory>
#include <string>

namespace tomelet {

class CommandRegistry;
class Interpreter;
class Package;

// The page videos and cartoons are placed on: its origin in the publication window (a
// QWidget, `window`) and its size.
struct MediaPage {
    void* window = nullptr;
    int originX = 0;
    int originY = 0;
    int width = 0;
    int height = 0;
};

// A cartoon to draw on the publication window (window coordinates).
struct CartoonRequest {
    std::vector<Bitmap> frames;
    CartoonPoint start;
    CartoonPoint end;
    int cycles = 1;
    int delayMs = 0;
    bool loop = false;
};
// Starts drawing a cartoon on its own worker; `ended` is called on the user-interface thread
// when it ends by itself. Returns what stops it.
using CartoonStarter =
    std::function<std::function<void()>(CartoonRequest request, std::function<void()> ended)>;

// What the sound and video commands need of the player.
struct MediaCommandsHost {
    Interpreter& interpreter;
    Package& package;
    // L_EXTRACTERROR of the playing publication.
    std::function<std::string()> extractErrorText;
    std::function<MediaPage()> page;
    // The media back end, asked on the first command that sounds.
    MediaList::DeviceSource devices;
    CartoonStarter startCartoon;
};

// Everything that plays without a page object: the playing items, the open command-string
// devices and the volume.
class MediaPlayback {
public:
    explicit MediaPlayback(MediaCommandsHost host);
    ~MediaPlayback();
    MediaPlayback(const MediaPlayback&) = delete;
    MediaPlayback& operator=(const MediaPlayback&) = delete;

    void bind(CommandRegistry& registry, const std::shared_ptr<MediaPlayback>& self);
    // The publication closes: every item stops and every device closes.
    void stopAll();

private:
    MediaDevices* devices(std::string& error);
    // The file a sound or video command names, as a native path; empty when it cannot be
    // found or extracted.
    std::string findFile(const std::string& name, bool literal);
    void playSound(CommandCall& call);
    void playVideo(CommandCall& call);
    void playCartoon(CommandCall& call);
    void start(CommandCall& call, const std::string& name, bool literal, PlayRequest request);
    void tone(int frequency);
    void systemSound(std::string_view name);
    void mciCommand(CommandCall& call);
    // Handles messages while `going` answers true, unless the run is stopped or the player
    // ends; the input is held while scripts have suspended it.
    void waitWhile(const std::function<bool()>& going);

    MediaCommandsHost host_;
    MediaDevices* loaded_ = nullptr;
    MixerVolume volume_;
    MediaList list_;
    MciInterpreter mci_;
};

// PlaySoundFile, PlayVideoFile, PlayCartoonFile, StopMedia, MCICommand, PlayTone, SoundBuzzer,
// SystemSound, GetVolume and SetVolume. The caller keeps the playback to stop it when the
// publication closes.
std::shared_ptr<MediaPlayback> bindMediaCommands(CommandRegistry& registry, MediaCommandsHost host);

} // namespace tomelet
