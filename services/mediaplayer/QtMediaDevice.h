#pragma once

#include "objects/MediaDevice.h"
#include "services/mediaplayer/VideoSurface.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace tomelet {

// A media device on Qt Multimedia: one player, its audio output and the widget the video
// shows in.
class QtMediaDevice final : public MediaDevice {
public:
    QtMediaDevice(QWidget* videoParent, MediaDeviceEvents& events);
    ~QtMediaDevice() override;

    bool open(const QString& path, QString& error) override;
    void close() override;
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override;
    void setPosition(qint64 milliseconds) override { player_.setPosition(milliseconds); }
    qint64 position() const override { return player_.position(); }
    qint64 length() const override { return player_.duration(); }
    MediaPlayerMode mode() const override;
    bool hasVideo() const override { return player_.hasVideo(); }
    QSize naturalSize() const override;
    QWidget* videoWidget() override { return video_; }

private:
    MediaDeviceEvents& events_;
    QMediaPlayer player_;
    QAudioOutput audio_;
    VideoSurface* video_;
    bool open_ = false;
};

} // namespace tomelet
