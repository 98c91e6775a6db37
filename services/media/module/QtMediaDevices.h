#pragma once

#include "services/media/MediaDevices.h"

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <map>
#include <memory>

class QAudioOutput;
class QAudioSink;
class QMediaPlayer;
class QSoundEffect;
class QVideoWidget;

namespace tomelet {

// The media devices on Qt Multimedia: a media player with its own audio output per device,
// MIDI music rendered by FluidSynth into a wave file the device then plays, a sound effect
// for the looping wave, and an audio sink for tones.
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
    void setWaiter(Waiter waiter) override { waiter_ = std::move(waiter); }
    bool loopWave(const std::string& path) override;
    void stopLoopingWave() override;
    void tone(int frequency, int milliseconds) override;
    bool eventSound(std::string_view name) override;
    void setOutputVolume(double volume) override;

private:
    struct Device {
        std::unique_ptr<QMediaPlayer> player;
        std::unique_ptr<QAudioOutput> output;
        QPointer<QVideoWidget> video;
        // Where a play ends before the end of the file; -1 for the end.
        std::int64_t stopAt = -1;
        // A play is under way whose end is to be told.
        bool armed = false;
        QString renderedMusic;
    };
    Device* find(int device);
    // The end, told after the current signal has returned: the handler may close the device.
    void tellEnd(int device, MediaEnd end);
    // The file the device plays: the file itself, or its music rendered to a wave file.
    QString playableFile(const QString& path, int& error, QString& rendered);
    // Renders on a worker while the waiter handles events; a wait given up cancels it.
    bool renderMusic(const QByteArray& bytes, const QString& target, int& error);
    void watch(int number, Device& device);

    std::map<int, std::unique_ptr<Device>> devices_;
    int nextDevice_ = 1;
    EndHandler endHandler_;
    Waiter waiter_;
    // Names the rendered files apart, also when one is rendered while another waits.
    int renderings_ = 0;
    double volume_ = 1.0;
    std::unique_ptr<QSoundEffect> loopingWave_;
    std::unique_ptr<QMediaPlayer> eventSound_;
    std::unique_ptr<QAudioOutput> eventOutput_;
    QTemporaryDir renderedMusic_;
};

} // namespace tomelet
