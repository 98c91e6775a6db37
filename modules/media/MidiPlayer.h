#pragma once

#include "MidiSynthesis.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAudioSink;

namespace tomelet {

// MIDI music, known by its name (".mid", ".midi", ".rmi") or by its first bytes.
bool isMidiFile(const QString& path);

// Plays a MIDI file on the default audio output, synthesising while it plays: the audio sink
// pulls the samples from the synthesis as it needs them. Positions and lengths are in
// milliseconds. Everything runs on the thread that made it.
class MidiPlayer final : public QObject {
public:
    enum class State { Stopped, Playing, Paused };

    MidiPlayer();
    ~MidiPlayer() override;

    // Reads the file; false with `error` set when it is no music that can be played.
    bool open(const QString& path, std::string& error);
    // Plays from `fromMs` (where it stands when negative; the start when it stands at the
    // end) to `toMs` (the end when negative); a paused player played on from where it stands
    // continues.
    void play(std::int64_t fromMs = -1, std::int64_t toMs = -1);
    void pause();
    // Stops where it is.
    void stop();
    void setPosition(std::int64_t milliseconds);
    std::int64_t position() const;
    std::int64_t length() const { return synthesis_.lengthMs(); }
    State state() const { return state_; }
    void setVolume(double volume);
    // Told after the music played to the end it was played to; the player stands there.
    void setEndHandler(std::function<void()> handler) { ended_ = std::move(handler); }
    // Told when the audio output fails while playing; the player has stopped.
    void setFailureHandler(std::function<void(const QString&)> handler) {
        failed_ = std::move(handler);
    }

private:
    void release();
    void watch();

    MidiSynthesis synthesis_;
    std::unique_ptr<QAudioSink> sink_;
    QTimer watcher_;
    // Since when the output has run dry at the end; invalid while it plays.
    QElapsedTimer drained_;
    State state_ = State::Stopped;
    // Where the sink's samples began, and where a player without a sink stands.
    std::int64_t sinkStartMs_ = 0;
    std::int64_t standsAt_ = 0;
    std::int64_t endMs_ = -1;
    double volume_ = 1.0;
    std::function<void()> ended_;
    std::function<void(const QString&)> failed_;
};

} // namespace tomelet
