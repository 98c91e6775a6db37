#include "MidiPlayer.h"

#include "services/media/MidiFile.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <algorithm>

namespace tomelet {
namespace {

// Enough samples ahead that a busy moment of the event thread is not heard, few enough that a
// stop or a pause is.
constexpr int BufferMilliseconds = 250;
constexpr int WatchMilliseconds = 20;
// How long the sound server may take to play what it holds once the output has run dry, and
// how close to the last sample counts as played (the output counts whole milliseconds).
constexpr int MaxDrainMilliseconds = 2000;
constexpr int HeardToleranceMs = 2;

} // namespace

bool isMidiFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mid") || suffix == QLatin1String("midi") ||
        suffix == QLatin1String("rmi"))
        return true;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && looksLikeMidi(file.read(16).toStdString());
}

MidiPlayer::MidiPlayer() {
    watcher_.setInterval(WatchMilliseconds);
    connect(&watcher_, &QTimer::timeout, this, [this] { watch(); });
}

MidiPlayer::~MidiPlayer() {
    release();
}

bool MidiPlayer::open(const QString& path, std::string& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "The music file cannot be read.";
        return false;
    }
    return synthesis_.load(file.readAll(), error);
}

void MidiPlayer::release() {
    watcher_.stop();
    drained_.invalidate();
    if (!sink_) return;
    sink_->stop();
    sink_.reset();
}

std::int64_t MidiPlayer::position() const {
    if (!sink_) return standsAt_;
    // What the output has taken, which is never ahead of what was synthesised.
    const std::int64_t played = sinkStartMs_ + sink_->processedUSecs() / 1000;
    return std::clamp<std::int64_t>(played, 0, synthesis_.renderedMs());
}

void MidiPlayer::play(std::int64_t fromMs, std::int64_t toMs) {
    if (fromMs < 0 && state_ == State::Paused && sink_ && toMs == endMs_) {
        sink_->resume();
        state_ = State::Playing;
        watcher_.start();
        return;
    }
    if (fromMs < 0) fromMs = position() >= length() ? 0 : position();
    release();
    if (!synthesis_.isOpen()) synthesis_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    synthesis_.cue(fromMs, toMs);
    sinkStartMs_ = synthesis_.renderedMs();
    standsAt_ = sinkStartMs_;
    endMs_ = toMs;
    QAudioFormat format;
    format.setSampleRate(MidiSynthesis::SampleRate);
    format.setChannelCount(MidiSynthesis::Channels);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    sink_->setBufferSize(qsizetype(MidiSynthesis::SampleRate) * MidiSynthesis::FrameBytes *
                         BufferMilliseconds / 1000);
    sink_->setVolume(volume_);
    sink_->start(&synthesis_);
    state_ = State::Playing;
    watcher_.start();
}

void MidiPlayer::pause() {
    if (state_ != State::Playing || !sink_) return;
    sink_->suspend();
    state_ = State::Paused;
    watcher_.stop();
}

void MidiPlayer::stop() {
    standsAt_ = position();
    release();
    state_ = State::Stopped;
}

void MidiPlayer::setPosition(std::int64_t milliseconds) {
    milliseconds = std::clamp<std::int64_t>(milliseconds, 0, length());
    if (state_ == State::Playing) {
        play(milliseconds, endMs_);
        return;
    }
    release();
    standsAt_ = milliseconds;
}

void MidiPlayer::setVolume(double volume) {
    volume_ = volume;
    if (sink_) sink_->setVolume(volume);
}

void MidiPlayer::watch() {
    if (!sink_) return;
    const QAudio::Error error = sink_->error();
    if (error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError) {
        stop();
        // A copy: the handler may close the player.
        if (const auto failed = failed_)
            failed(QStringLiteral("The sound output cannot play the music."));
        return;
    }
    // The end is reached once the output has run dry and the sound server has played what it
    // still held then; should its clock stall, a bounded wait ends it all the same.
    if (!synthesis_.exhausted() || sink_->state() == QAudio::ActiveState) {
        drained_.invalidate();
        return;
    }
    if (!drained_.isValid()) drained_.start();
    const bool heard =
        sinkStartMs_ + sink_->processedUSecs() / 1000 + HeardToleranceMs >= synthesis_.renderedMs();
    if (!heard && drained_.elapsed() < MaxDrainMilliseconds) return;
    standsAt_ = synthesis_.renderedMs();
    release();
    state_ = State::Stopped;
    if (const auto ended = ended_) ended();
}

} // namespace tomelet
