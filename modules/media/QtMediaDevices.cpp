/*
 * Keeps numbered playback devices in a map. Each device is either a Qt media player with its own
 * audio output and, optionally, a video widget, or a `MidiPlayer`. Numbers start at 1 and only
 * grow, so a closed number is never reused; 0 means opening failed. `open` waits for the file to
 * load, then connects handlers that look the device up by number. `play` arms the device, and the
 * first end, stop point or failure disarms it, so each play tells at most one end, and only after
 * the current signal has returned. One volume applies to all devices, the looping wave, event
 * sounds and tones.
 */
#include "QtMediaDevices.h"

#include "MidiPlayer.h"
#include "TonePlayer.h"
#include "services/media/MediaErrors.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace tomelet {
namespace {

// How long a file may take to become ready before its device reports it is not.
constexpr int ReadyTimeoutMs = 15000;

// Waits, handling events, until `ready` answers true or the time is up.
template <typename Ready> bool waitFor(QObject* source, const char* signal, Ready ready) {
    // When `ready` already holds, no loop is entered.
    if (ready()) return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The string-based connect lets one helper quit on signals with any arguments.
    QObject::connect(source, signal, &loop, SLOT(quit()));
    timeout.start(ReadyTimeoutMs);
    // `exec` returns on every emission of the signal, ready or not, so the loop runs again until
    // `ready` holds or the one 15 s timer runs out. A `ready` that comes true exactly at the
    // timeout still counts.
    while (!ready() && timeout.isActive())
        loop.exec();
    return ready();
}

// Loading is done once there is any error, or once the status is final: loaded, invalid, or the
// later buffered or end states.
bool loadingDone(const QMediaPlayer& player) {
    const QMediaPlayer::MediaStatus status = player.mediaStatus();
    return player.error() != QMediaPlayer::NoError || status == QMediaPlayer::LoadedMedia ||
           status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::BufferedMedia ||
           status == QMediaPlayer::EndOfMedia;
}

} // namespace

QtMediaDevices::QtMediaDevices() = default;

// Each `close` erases its entry, which is how this loop ends.
QtMediaDevices::~QtMediaDevices() {
    while (!devices_.empty())
        close(devices_.begin()->first);
}

QtMediaDevices::Device* QtMediaDevices::find(int device) {
    const auto found = devices_.find(device);
    return found == devices_.end() ? nullptr : found->second.get();
}

// The synthesiser's own reason is dropped; any failure is reported as CannotPlayFile.
std::unique_ptr<QtMediaDevices::Device> QtMediaDevices::openMusic(const QString& path, int& error) {
    auto device = std::make_unique<Device>();
    device->music = std::make_unique<MidiPlayer>();
    std::string reason;
    if (!device->music->open(path, reason)) {
        error = MediaError::CannotPlayFile;
        return nullptr;
    }
    device->music->setVolume(volume_);
    return device;
}

// The volume is set before the source. A file that never settles within the wait gives
// DeviceNotReady, and an error or an invalid file gives CannotPlayFile. In both cases the partly
// built device is destroyed on return.
std::unique_ptr<QtMediaDevices::Device> QtMediaDevices::openMedia(const QString& path, int& error) {
    auto device = std::make_unique<Device>();
    device->player = std::make_unique<QMediaPlayer>();
    device->output = std::make_unique<QAudioOutput>();
    device->output->setVolume(float(volume_));
    device->player->setAudioOutput(device->output.get());
    device->player->setSource(QUrl::fromLocalFile(path));
    QMediaPlayer& player = *device->player;
    if (!waitFor(&player, SIGNAL(mediaStatusChanged(QMediaPlayer::MediaStatus)),
                 [&player] { return loadingDone(player); })) {
        error = MediaError::DeviceNotReady;
        return nullptr;
    }
    if (player.error() != QMediaPlayer::NoError ||
        player.mediaStatus() == QMediaPlayer::InvalidMedia) {
        error = MediaError::CannotPlayFile;
        return nullptr;
    }
    return device;
}

// A path that is not a regular file fails with FileNotFound before any player is made. Handlers
// are connected only after loading, and `armed` starts false, so loading itself tells no end.
int QtMediaDevices::open(const std::string& path, int& error) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        error = MediaError::FileNotFound;
        return 0;
    }
    std::unique_ptr<Device> device =
        isMidiFile(file) ? openMusic(file, error) : openMedia(file, error);
    if (!device) return 0;
    const int number = nextDevice_++;
    if (device->music)
        watchMusic(number, *device);
    else
        watch(number, *device);
    devices_[number] = std::move(device);
    return number;
}

// Looking the device up by number makes calls for a closed device do nothing. `armed` is cleared
// before telling, so a failure after an end, or the reverse, is not told twice.
void QtMediaDevices::watchMusic(int number, Device& device) {
    device.music->setEndHandler([this, number] {
        Device* device = find(number);
        if (!device || !device->armed) return;
        device->armed = false;
        tellEnd(number, MediaEnd::Finished);
    });
    device.music->setFailureHandler([this, number](const QString&) {
        Device* device = find(number);
        if (!device || !device->armed) return;
        device->armed = false;
        tellEnd(number, MediaEnd::Failed);
    });
}

// There are three ways a play ends: the file ends, the position reaches `stopAt`, or the player
// reports an error. For example, play from 5000 to 8000 sets `stopAt` to 8000; the first position
// change at 8000 or later pauses the player and tells Finished. A negative `stopAt` leaves only
// the file's end.
void QtMediaDevices::watch(int number, Device& device) {
    QMediaPlayer* player = device.player.get();
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this, number](QMediaPlayer::MediaStatus status) {
                Device* device = find(number);
                if (!device || status != QMediaPlayer::EndOfMedia || !device->armed) return;
                device->armed = false;
                tellEnd(number, MediaEnd::Finished);
            });
    connect(player, &QMediaPlayer::positionChanged, this, [this, number](qint64 position) {
        Device* device = find(number);
        if (!device || !device->armed || device->stopAt < 0 || position < device->stopAt) return;
        device->armed = false;
        device->player->pause();
        tellEnd(number, MediaEnd::Finished);
    });
    connect(player, &QMediaPlayer::errorOccurred, this, [this, number] {
        Device* device = find(number);
        if (!device || !device->armed) return;
        device->armed = false;
        tellEnd(number, MediaEnd::Failed);
    });
}

// The zero-length timer runs after the current signal returns. Looking the device up again then
// drops ends of devices closed in the meantime.
void QtMediaDevices::tellEnd(int device, MediaEnd end) {
    QTimer::singleShot(0, this, [this, device, end] {
        if (endHandler_ && find(device)) endHandler_(device, end);
    });
}

// The device leaves the map before anything is torn down, so handlers fired during `stop` find
// nothing. The video output is detached before the widget is deleted. `QPointer` is null when the
// widget already went with its window. The player and output are deleted from the event loop.
void QtMediaDevices::close(int number) {
    const auto found = devices_.find(number);
    if (found == devices_.end()) return;
    std::unique_ptr<Device> device = std::move(found->second);
    devices_.erase(found);
    // The close may come from within one of the player's own signals or handlers.
    if (device->music) {
        device->music->setEndHandler({});
        device->music->setFailureHandler({});
        device->music->stop();
        device->music.release()->deleteLater();
        return;
    }
    device->player->disconnect(this);
    device->player->stop();
    if (device->video) {
        device->player->setVideoOutput(static_cast<QObject*>(nullptr));
        delete device->video;
    }
    device->player.release()->deleteLater();
    device->output.release()->deleteLater();
}

bool QtMediaDevices::hasVideo(int device) {
    Device* found = find(device);
    return found && found->player && found->player->hasVideo();
}

MediaSize QtMediaDevices::naturalSize(int device) {
    Device* found = find(device);
    if (!found || !found->player) return {};
    const QSize size = found->player->metaData().value(QMediaMetaData::Resolution).toSize();
    return {size.width(), size.height()};
}

// The widget is a child of the given window and takes the whole rectangle. MIDI devices have no
// player and show nothing.
void QtMediaDevices::showVideo(int device, void* window, int x, int y, int width, int height) {
    Device* found = find(device);
    if (!found || !found->player || !window) return;
    auto* video = new QVideoWidget(static_cast<QWidget*>(window));
    // The picture fills the place it is given, as the video window's client area does.
    video->setAspectRatioMode(Qt::IgnoreAspectRatio);
    video->setAttribute(Qt::WA_TransparentForMouseEvents);
    video->setGeometry(x, y, width, height);
    found->player->setVideoOutput(video);
    found->video = video;
    video->show();
    video->raise();
}

// `stopAt` and `armed` are set before playback starts. A negative `fromMs` continues from the
// current position, except that a player at the end of its file starts again from 0.
void QtMediaDevices::play(int device, std::int64_t fromMs, std::int64_t toMs) {
    Device* found = find(device);
    if (!found) return;
    found->stopAt = toMs;
    found->armed = true;
    if (found->music) {
        // The music ends by itself where it is played to.
        found->music->play(fromMs, toMs);
        return;
    }
    QMediaPlayer& player = *found->player;
    if (fromMs >= 0)
        player.setPosition(fromMs);
    else if (player.mediaStatus() == QMediaPlayer::EndOfMedia)
        player.setPosition(0);
    player.play();
}

void QtMediaDevices::pause(int device) {
    Device* found = find(device);
    if (!found) return;
    if (found->music)
        found->music->pause();
    else
        found->player->pause();
}

// Disarming first means the stop itself tells no end.
void QtMediaDevices::stop(int device) {
    Device* found = find(device);
    if (!found) return;
    found->armed = false;
    if (found->music)
        found->music->stop();
    else
        found->player->stop();
}

void QtMediaDevices::seek(int device, std::int64_t positionMs) {
    Device* found = find(device);
    if (!found) return;
    if (found->music)
        found->music->setPosition(positionMs);
    else
        found->player->setPosition(positionMs);
}

// A Qt player that is still loading, has no media or holds an invalid file is NotReady, whatever
// its playback state.
MediaMode QtMediaDevices::mode(int device) {
    Device* found = find(device);
    if (!found) return MediaMode::NotReady;
    if (found->music) {
        switch (found->music->state()) {
        case MidiPlayer::State::Playing:
            return MediaMode::Playing;
        case MidiPlayer::State::Paused:
            return MediaMode::Paused;
        case MidiPlayer::State::Stopped:
            break;
        }
        return MediaMode::Stopped;
    }
    switch (found->player->mediaStatus()) {
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
    case QMediaPlayer::InvalidMedia:
        return MediaMode::NotReady;
    default:
        break;
    }
    switch (found->player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return MediaMode::Playing;
    case QMediaPlayer::PausedState:
        return MediaMode::Paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return MediaMode::Stopped;
}

std::int64_t QtMediaDevices::positionMs(int device) {
    Device* found = find(device);
    if (!found) return 0;
    return found->music ? found->music->position() : found->player->position();
}

std::int64_t QtMediaDevices::lengthMs(int device) {
    Device* found = find(device);
    if (!found) return 0;
    return found->music ? found->music->length() : found->player->duration();
}

// Any earlier looping wave is replaced. The effect is kept and played only if it reaches Ready
// within the wait. An Error status or a timeout gives false and keeps nothing.
bool QtMediaDevices::loopWave(const std::string& path) {
    loopingWave_ = std::make_unique<QSoundEffect>();
    QSoundEffect& effect = *loopingWave_;
    effect.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    effect.setLoopCount(QSoundEffect::Infinite);
    effect.setVolume(float(volume_));
    waitFor(&effect, SIGNAL(statusChanged()), [&effect] {
        return effect.status() == QSoundEffect::Ready || effect.status() == QSoundEffect::Error;
    });
    if (effect.status() != QSoundEffect::Ready) {
        loopingWave_.reset();
        return false;
    }
    effect.play();
    return true;
}

void QtMediaDevices::stopLoopingWave() {
    if (loopingWave_) loopingWave_->stop();
    loopingWave_.reset();
}

// The tone takes the volume as it is at the call, and its sink is parented to this object.
void QtMediaDevices::tone(int frequency, int milliseconds) {
    playTone(frequency, milliseconds, volume_, this);
}

// The name picks a file in the freedesktop stereo theme; a name with no such file gives false. One
// player is made on first use and reused, so a new sound replaces the one still playing.
bool QtMediaDevices::eventSound(std::string_view name) {
    const QString file = QStringLiteral("/usr/share/sounds/freedesktop/stereo/%1.oga")
                             .arg(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (!QFile::exists(file)) return false;
    if (!eventSound_) {
        eventSound_ = std::make_unique<QMediaPlayer>();
        eventOutput_ = std::make_unique<QAudioOutput>();
        eventSound_->setAudioOutput(eventOutput_.get());
    }
    eventOutput_->setVolume(float(volume_));
    eventSound_->setSource(QUrl::fromLocalFile(file));
    eventSound_->play();
    return true;
}

// The volume is stored for devices opened later and applied at once to every open device and to
// the looping wave and event-sound outputs.
void QtMediaDevices::setOutputVolume(double volume) {
    volume_ = volume;
    for (const auto& [number, device] : devices_)
        if (device->music)
            device->music->setVolume(volume);
        else
            device->output->setVolume(float(volume));
    if (loopingWave_) loopingWave_->setVolume(float(volume));
    if (eventOutput_) eventOutput_->setVolume(float(volume));
}

} // namespace tomelet
