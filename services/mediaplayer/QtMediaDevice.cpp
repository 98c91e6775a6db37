#include "services/mediaplayer/QtMediaDevice.h"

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
    // The widget belongs to the object's widget tree; the player must let go of it first.
    player_.setVideoSink(nullptr);
    delete video_;
}

bool QtMediaDevice::open(const QString& path, QString& error) {
    close();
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

void QtMediaDevice::close() {
    open_ = false;
    player_.stop();
    player_.setSource(QUrl());
}

void QtMediaDevice::stop() {
    const qint64 at = player_.position();
    player_.stop();
    // Qt rewinds on stop; the device keeps its place, as its callers expect.
    if (at > 0) player_.setPosition(at);
}

MediaPlayerMode QtMediaDevice::mode() const {
    if (!open_) return MediaPlayerMode::NotOpen;
    switch (player_.playbackState()) {
    case QMediaPlayer::PlayingState:
        return MediaPlayerMode::Playing;
    case QMediaPlayer::PausedState:
        return MediaPlayerMode::Paused;
    default:
        return MediaPlayerMode::Stopped;
    }
}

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
