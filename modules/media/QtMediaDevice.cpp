/*
 * Plays one media player object's file, either through a Qt media player whose sound goes to
 * `audio_` and whose picture goes to a `VideoSurface`, or through a `MidiPlayer` for files
 * `isMidiFile` accepts. `open` closes whatever was open, then either opens the music or sets the
 * player's source and waits in a local event loop until the file is loaded, refused or timed out.
 * Every control call after that goes to `music_` when it is set and to the Qt player otherwise.
 * `open_` decides whether ends and failures reach `MediaDeviceEvents`. `close` clears it first, so
 * a file being closed, or one still waiting in `open`, tells nothing.
 */
#include "QtMediaDevice.h"

#include "MidiPlayer.h"

#include <QEventLoop>
#include <QMediaMetaData>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>

namespace tomelet {
namespace {

// A file the back end neither loads nor refuses within this time counts as unreadable.
constexpr int OpenTimeoutMilliseconds = 20000;

} // namespace

// The player's video goes into the surface's sink. The surface starts hidden.
QtMediaDevice::QtMediaDevice(QWidget* videoParent, MediaDeviceEvents& events)
    : events_(events), video_(new VideoSurface(videoParent)) {
    video_->hide();
    player_.setAudioOutput(&audio_);
    player_.setVideoSink(video_->sink());
    QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged,
                     [this](QMediaPlayer::MediaStatus status) {
                         if (open_ && status == QMediaPlayer::EndOfMedia) events_.playbackEnded();
                     });
    QObject::connect(&player_, &QMediaPlayer::errorOccurred,
                     [this](QMediaPlayer::Error, const QString& message) {
                         if (open_) events_.playbackFailed(message);
                     });
}

QtMediaDevice::~QtMediaDevice() {
    close();
    // The widget belongs to the object's widget tree; the player must let go of it first.
    player_.setVideoSink(nullptr);
    // Deleting the surface also deletes its sink, which is its child; that is why the player lets
    // go of the sink just above.
    delete video_;
}

// A fresh `MidiPlayer` replaces the Qt player's role. On failure it is reset, so a null `music_`
// keeps the Qt path. The handlers are attached only once opening has succeeded.
bool QtMediaDevice::openMusic(const QString& path, QString& error) {
    music_ = std::make_unique<MidiPlayer>();
    std::string reason;
    if (!music_->open(path, reason)) {
        music_.reset();
        error = QString::fromStdString(reason);
        return false;
    }
    music_->setEndHandler([this] {
        if (open_) events_.playbackEnded();
    });
    music_->setFailureHandler([this](const QString& message) {
        if (open_) events_.playbackFailed(message);
    });
    open_ = true;
    return true;
}

// `settled` is tested once before waiting, because the status may already be final as soon as
// `setSource` returns, and again on each status change. The timeout's context is `loop`, so it
// cannot fire after this method returns. A file that ends up InvalidMedia without an error signal
// still fails, with the player's error text or a default one. On failure the source is cleared and
// `open_` stays false.
bool QtMediaDevice::open(const QString& path, QString& error) {
    close();
    if (isMidiFile(path)) return openMusic(path, error);
    QEventLoop loop;
    QString failure;
    const auto settled = [&] {
        const QMediaPlayer::MediaStatus status = player_.mediaStatus();
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia ||
               !failure.isEmpty();
    };
    const QMetaObject::Connection statusWatch =
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
            if (settled()) loop.quit();
        });
    const QMetaObject::Connection errorWatch =
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &loop,
                         [&](QMediaPlayer::Error, const QString& message) {
                             failure = message.isEmpty()
                                           ? QStringLiteral("The media file cannot be played.")
                                           : message;
                             loop.quit();
                         });
    QTimer::singleShot(OpenTimeoutMilliseconds, &loop, [&] {
        failure = QStringLiteral("The media file did not load in time.");
        loop.quit();
    });
    player_.setSource(QUrl::fromLocalFile(path));
    // Opening waits, as publications expect: the script that opened the file reads its length
    // next. Input to other windows waits with it.
    if (!settled()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(statusWatch);
    QObject::disconnect(errorWatch);
    if (failure.isEmpty() && player_.mediaStatus() == QMediaPlayer::InvalidMedia)
        failure = player_.errorString().isEmpty()
                      ? QStringLiteral("The media file cannot be played.")
                      : player_.errorString();
    if (!failure.isEmpty()) {
        player_.setSource(QUrl());
        error = failure;
        return false;
    }
    open_ = true;
    return true;
}

// Releasing `music_` makes it null at once, so later calls take the Qt path, while the object
// itself is destroyed from the event loop.
void QtMediaDevice::close() {
    open_ = false;
    if (music_) {
        // The close may come from the music's own end handler.
        music_->setEndHandler({});
        music_->setFailureHandler({});
        music_->stop();
        music_.release()->deleteLater();
    }
    player_.stop();
    player_.setSource(QUrl());
}

// The MIDI path is chosen by whether `music_` is set. With nothing open, these calls go to the Qt
// player, which then has no source.
void QtMediaDevice::play() {
    if (music_)
        music_->play();
    else
        player_.play();
}

void QtMediaDevice::pause() {
    if (music_)
        music_->pause();
    else
        player_.pause();
}

void QtMediaDevice::setPosition(qint64 milliseconds) {
    if (music_)
        music_->setPosition(milliseconds);
    else
        player_.setPosition(milliseconds);
}

qint64 QtMediaDevice::position() const {
    return music_ ? music_->position() : player_.position();
}

qint64 QtMediaDevice::length() const {
    return music_ ? music_->length() : player_.duration();
}

// For example, stopped at 12000 ms, Qt goes back to 0 and the position is set to 12000 again. At 0
// nothing is restored.
void QtMediaDevice::stop() {
    if (music_) {
        music_->stop();
        return;
    }
    const qint64 at = player_.position();
    player_.stop();
    // Qt rewinds on stop; the device keeps its place, as its callers expect.
    if (at > 0) player_.setPosition(at);
}

// NotOpen comes before everything else. Apart from Playing and Paused, every state of either
// player reads as Stopped.
MediaPlayerMode QtMediaDevice::mode() const {
    if (!open_) return MediaPlayerMode::NotOpen;
    if (music_) {
        switch (music_->state()) {
        case MidiPlayer::State::Playing:
            return MediaPlayerMode::Playing;
        case MidiPlayer::State::Paused:
            return MediaPlayerMode::Paused;
        case MidiPlayer::State::Stopped:
            break;
        }
        return MediaPlayerMode::Stopped;
    }
    switch (player_.playbackState()) {
    case QMediaPlayer::PlayingState:
        return MediaPlayerMode::Playing;
    case QMediaPlayer::PausedState:
        return MediaPlayerMode::Paused;
    default:
        return MediaPlayerMode::Stopped;
    }
}

// The size is taken from the frames actually received when there are any, then from the file's
// resolution metadata, then from the first video track. It is empty when there is no video at all.
QSize QtMediaDevice::naturalSize() const {
    if (!player_.hasVideo()) return {};
    const QSize shown = video_->sink()->videoSize();
    if (!shown.isEmpty()) return shown;
    const QSize described = player_.metaData().value(QMediaMetaData::Resolution).toSize();
    if (!described.isEmpty()) return described;
    const QList<QMediaMetaData> tracks = player_.videoTracks();
    return tracks.isEmpty() ? QSize() : tracks.first().value(QMediaMetaData::Resolution).toSize();
}

} // namespace tomelet
