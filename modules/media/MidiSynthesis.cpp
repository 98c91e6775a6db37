#include "MidiSynthesis.h"

#include "services/media/MidiFile.h"

#include <QFile>
#include <algorithm>
#include <fluidsynth.h>
#include <mutex>

namespace tomelet {
namespace {

// Loud enough for one instrument, with room for a full orchestra.
constexpr double SynthGain = 0.8;
// The player reads its file on the first block it plays; only then can it move in it.
constexpr int FirstBlockFrames = 64;

std::int64_t framesAt(std::int64_t milliseconds) {
    return milliseconds * MidiSynthesis::SampleRate / 1000;
}

} // namespace

void MidiSynthesis::FluidDeleter::operator()(_fluid_hashtable_t* settings) const {
    delete_fluid_settings(settings);
}
void MidiSynthesis::FluidDeleter::operator()(_fluid_synth_t* synth) const {
    delete_fluid_synth(synth);
}
void MidiSynthesis::FluidDeleter::operator()(_fluid_player_t* player) const {
    delete_fluid_player(player);
}

QString generalMidiSoundFont() {
    const QString chosen = qEnvironmentVariable("TOMELET_SOUNDFONT");
    if (!chosen.isEmpty()) return chosen;
    for (const char* path :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"})
        if (QFile::exists(QString::fromLatin1(path))) return QString::fromLatin1(path);
    return {};
}

MidiSynthesis::MidiSynthesis() = default;

// The player goes before the synthesizer it plays on, and that before its settings.
MidiSynthesis::~MidiSynthesis() {
    player_.reset();
    synth_.reset();
}

bool MidiSynthesis::load(QByteArray file, std::string& error) {
    file_ = std::move(file);
    music_ =
        standardMidiData(std::string_view(file_.constData(), std::size_t(file_.size())), error);
    if (music_.empty()) return false;
    timing_ = MidiTiming::read(music_, error);
    if (!timing_) return false;
    const QString soundFont = generalMidiSoundFont();
    if (soundFont.isEmpty()) {
        error = "MIDI music cannot be played: no General MIDI sound font is installed.";
        return false;
    }
    // FluidSynth speaks on its own about every oddity of a file; the player reports failures.
    static std::once_flag quietened;
    std::call_once(quietened, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
    settings_.reset(new_fluid_settings());
    fluid_settings_setnum(settings_.get(), "synth.sample-rate", SampleRate);
    fluid_settings_setint(settings_.get(), "synth.threadsafe-api", 0);
    // The music's clock is the samples read, so it keeps pace with what is heard.
    fluid_settings_setstr(settings_.get(), "player.timing-source", "sample");
    fluid_settings_setnum(settings_.get(), "synth.gain", SynthGain);
    synth_.reset(new_fluid_synth(settings_.get()));
    if (!synth_ ||
        fluid_synth_sfload(synth_.get(), soundFont.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        error = "MIDI music cannot be played: the sound font " + soundFont.toStdString() +
                " cannot be read.";
        return false;
    }
    if (!startPlayer()) {
        error = "The MIDI music cannot be read.";
        return false;
    }
    endFrame_ = framesAt(timing_->lengthMs());
    // Unbuffered: samples read ahead would outlive a cue.
    return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool MidiSynthesis::startPlayer() {
    player_.reset();
    fluid_synth_system_reset(synth_.get());
    player_.reset(new_fluid_player(synth_.get()));
    return player_ &&
           fluid_player_add_mem(player_.get(), music_.data(), music_.size()) == FLUID_OK &&
           fluid_player_play(player_.get()) == FLUID_OK;
}

void MidiSynthesis::cue(std::int64_t fromMs, std::int64_t toMs) {
    if (!timing_) return;
    const std::int64_t length = timing_->lengthMs();
    const std::int64_t tick = timing_->tickAt(fromMs);
    startPlayer();
    if (tick > 0) {
        // The first block is heard by nobody: the seek silences it and sets every channel as
        // the music has it at that tick.
        std::int16_t scratch[FirstBlockFrames * Channels];
        fluid_synth_write_s16(synth_.get(), FirstBlockFrames, scratch, 0, Channels, scratch, 1,
                              Channels);
        fluid_player_seek(player_.get(), int(std::min<std::int64_t>(tick, INT32_MAX)));
    }
    frame_ = framesAt(timing_->millisecondsAt(tick));
    endFrame_ = std::max(frame_, framesAt(toMs < 0 ? length : std::min(toMs, length)));
}

qint64 MidiSynthesis::bytesAvailable() const {
    return (endFrame_ - frame_) * FrameBytes + QIODevice::bytesAvailable();
}

qint64 MidiSynthesis::readData(char* data, qint64 maxSize) {
    const std::int64_t frames = std::min<std::int64_t>(maxSize / FrameBytes, endFrame_ - frame_);
    if (frames <= 0 || !synth_) return 0;
    auto* samples = reinterpret_cast<std::int16_t*>(data);
    fluid_synth_write_s16(synth_.get(), int(frames), samples, 0, Channels, samples, 1, Channels);
    frame_ += frames;
    return frames * FrameBytes;
}

} // namespace tomelet
