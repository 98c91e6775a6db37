#pragma once

#include "services/media/MediaDevices.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class QAudioOutput;
class QAudioSink;
class QMediaPlayer;
class QSoundEffect;
class QVideoWidget;

namespace tomelet {

class MidiPlayer;

// The media devices on Qt Multimedia: a media player with its own audio output per device, or
// for MIDI music a player that synthesises it while it plays; a sound effect for the looping
// wave, and an audio sink for tones.
class QtMediaDevices final : public QObject, public MediaDevices {
public:
    QtMediaDevices();
    ~QtMediaDevices() override;

    int open(const std::string& path, int& error) override;
    void close(int device) override;
    bool hasVideo(int device) override;
    MediaSize naturalSize(int device) override;
    void showVideo(int device, void* window, int x, int y, int width, int height) override;
    void play(int device, std::int64_t fromMs, std::int64_t toMs) override;
    void pause(int device) override;
    void stop(int device) override;
    void seek(int device, std::int64_t positionMs) override;
    MediaMode mode(int device) override;
    std::int64_t positionMs(int device) override;
    std::int64_t lengthMs(int device) override;
    void setEndHandler(EndHandler handler) override { endHandler_ = std::move(handler); }
    bool loopWave(const std::string& path) override;
    void stopLoopingWave() override;
    void tone(int frequency, int milliseconds) override;
    bool eventSound(std::string_view name) override;
    void setOutputVolume(double volume) override;

private:
    // Either a media player with its output, or MIDI music.
    struct Device {
        std::unique_ptr<QMediaPlayer> player;
        std::unique_ptr<QAudioOutput> output;
        std::unique_ptr<MidiPlayer> music;
        QPointer<QVideoWidget> video;
        // Where a play ends before the end of the file; -1 for the end.
        std::int64_t stopAt = -1;
        // A play is under way whose end is to be told.
        bool armed = false;
    };
    Device* find(int device);
    // The end, told after the current signal has returned: the handler may close the device.
    void tellEnd(int device, MediaEnd end);
    // Opens a media file in a media player, waiting until it is loaded.
    std::unique_ptr<Device> openMedia(const QString& path, int& error);
    std::unique_ptr<Device> openMusic(const QString& path, int& error);
    void watch(int number, Device& device);
    void watchMusic(int number, Device& device);

    std::map<int, std::unique_ptr<Device>> devices_;
    int nextDevice_ = 1;
    EndHandler endHandler_;
    double volume_ = 1.0;
    std::unique_ptr<QSoundEffect> loopingWave_;
    std::unique_ptr<QMediaPlayer> eventSound_;
    std::unique_ptr<QAudioOutput> eventOutput_;
};

} // namespace tomelet
