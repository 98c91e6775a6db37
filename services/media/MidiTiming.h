#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// The clock of a standard MIDI file: its tempo changes and where its last track ends, read
// without playing it, so that its length is known at once and a time can be turned into the
// tick to start playing from.
class MidiTiming {
public:
    // Reads `music` (a standard MIDI file, see MidiFile.h); none with `error` set when its
    // header is unusable. Tracks cut short count up to their last whole event.
    static std::optional<MidiTiming> read(std::string_view music, std::string& error);

    std::int64_t lengthMs() const { return millisecondsAt(endTick_); }
    std::int64_t endTick() const { return endTick_; }
    std::int64_t millisecondsAt(std::int64_t tick) const;
    // The first tick at or after `milliseconds`; the end tick past the end.
    std::int64_t tickAt(std::int64_t milliseconds) const;

private:
    struct TempoChange {
        std::int64_t tick = 0;
        // Microseconds per tick from this tick on.
        double microsecondsPerTick = 0;
        // Where this tempo begins, in microseconds from the start.
        double startMicroseconds = 0;
    };
    std::vector<TempoChange> tempos_;
    std::int64_t endTick_ = 0;
};

} // namespace tomelet
