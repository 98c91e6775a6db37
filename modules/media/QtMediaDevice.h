#pragma once

#include "VideoSurface.h"
#include "objects/media/MediaDevice.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <memory>

namespace tomelet {

class MidiPlayer;

// A media device on Qt Multimedia: one player, its audio output and the widget the video
// shows in; MIDI music plays through a player that synthesises it instead.
class QtMediaDevice final : public MediaDevice {
public:
    QtMediaDevice(QWidget* videoParent, MediaDeviceEvents& events);
    ~QtMediaDevice() override;

    bool open(const QString& path, QString& error) override;
    void close() override;
    void play() override;
    void pause() override;
    void stop() override;
    void setPosition(qint64 milliseconds) override;
    qint64 position() const override;
    qint64 length() const override;
    MediaPlayerMode mode() const override;
    bool hasVideo() const override { return player_.hasVideo(); }
    QSize naturalSize() const override;
    QWidget* videoWidget() override { return video_; }

private:
    bool openMusic(const QString& path, QString& error);

    MediaDeviceEvents& events_;
    QMediaPlayer player_;
    QAudioOutput audio_;
    VideoSurface* video_;
    // The music open instead of a media file.
    std::unique_ptr<MidiPlayer> music_;
    bool open_ = false;
};

} // namespace tomelet
