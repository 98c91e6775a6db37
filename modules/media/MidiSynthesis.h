#pragma once

#include "services/media/MidiTiming.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace tomelet {

// The General MIDI sound font the music plays with: $TOMELET_SOUNDFONT when set, else the
// first of Debian's; empty when there is none.
QString generalMidiSoundFont();

// The music of a MIDI file (standard or RIFF-wrapped), synthesised by FluidSynth as it is
// read: 16-bit stereo samples at `SampleRate`, from the cued time up to the cued end. Reading
// renders only what is asked for, so the music starts at once however long it is and nothing
// of it is kept.
class MidiSynthesis final : public QIODevice {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int Channels = 2;
    static constexpr int FrameBytes = Channels * 2;

    MidiSynthesis();
    ~MidiSynthesis() override;

    // Reads the file's bytes and loads the sound font; false with `error` set when either
    // cannot be used. Cued at the start, to the end.
    bool load(QByteArray file, std::string& error);
    std::int64_t lengthMs() const { return timing_ ? timing_->lengthMs() : 0; }
    // What reading gives next: the music from `fromMs` to `toMs` (its end when negative).
    void cue(std::int64_t fromMs, std::int64_t toMs);
    // The time of the next sample to be read.
    std::int64_t renderedMs() const { return frame_ * 1000 / SampleRate; }
    bool exhausted() const { return frame_ >= endFrame_; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct FluidDeleter {
        void operator()(_fluid_hashtable_t* settings) const;
        void operator()(_fluid_synth_t* synth) const;
        void operator()(_fluid_player_t* player) const;
    };
    bool startPlayer();

    QByteArray file_;
    std::string_view music_;
    std::optional<MidiTiming> timing_;
    std::unique_ptr<_fluid_hashtable_t, FluidDeleter> settings_;
    std::unique_ptr<_fluid_synth_t, FluidDeleter> synth_;
    std::unique_ptr<_fluid_player_t, FluidDeleter> player_;
    std::int64_t frame_ = 0;
    std::int64_t endFrame_ = 0;
};

} // namespace tomelet
