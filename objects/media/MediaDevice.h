#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace tomelet {

// What a media device tells the media player object that owns it, on the user-interface
// thread.
class MediaDeviceEvents {
public:
    // Playing reached the end of the media.
    virtual void playbackEnded() = 0;
    // Playing stopped on an error of the media or of its decoding.
    virtual void playbackFailed(const QString& error) = 0;

protected:
    ~MediaDeviceEvents() = default;
};

enum class MediaPlayerMode { NotOpen, Stopped, Playing, Paused };

// A player of sound and video files, as the media player object uses it. Positions and lengths
// are in milliseconds. The video shows in the device's own widget, which the object places.
class MediaDevice {
public:
    virtual ~MediaDevice() = default;

    // Opens `path`, waiting until the media is ready to play; false with the reason in `error`.
    virtual bool open(const QString& path, QString& error) = 0;
    virtual void close() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops playing; the position stays where it was.
    virtual void stop() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;
    virtual MediaPlayerMode mode() const = 0;
    virtual bool hasVideo() const = 0;
    // The video's own size; empty without video.
    virtual QSize naturalSize() const = 0;
    // Where the video shows: a child of the widget the device was made for.
    virtual QWidget* videoWidget() = 0;
};

// The entry point of the module that holds the device: C linkage, so that it is found by name.
// The video widget becomes a child of `videoParent`.
using CreateMediaDeviceFunction = MediaDevice* (*)(QWidget* videoParent, MediaDeviceEvents* events);
inline constexpr char CreateMediaDeviceSymbol[] = "tomeletCreateMediaDevice";

} // namespace tomelet
