/*
 * Reads a standard MIDI file's header and tracks to map ticks to milliseconds and back. read
 * parses the header's time division and scans each "MTrk" chunk with readTrack, which collects
 * tempo changes and the tick of each track's last event. It then builds tempos_, a list of tempo
 * segments sorted by tick, each holding its start time in microseconds. millisecondsAt and tickAt
 * binary-search that list, and both clamp to endTick_. Files timed by frames keep one fixed
 * segment and ignore tempo events.
 */
#include "services/media/MidiTiming.h"

#include <algorithm>
#include <cmath>

namespace tomelet {
namespace {

constexpr double DefaultQuarterMicroseconds = 500000;
// Far beyond any tune, and small enough that times in microseconds stay exact in a double.
constexpr std::int64_t LastTick = std::int64_t(1) << 40;
constexpr std::uint8_t MetaEvent = 0xff;
constexpr std::uint8_t TempoMeta = 0x51;
constexpr std::uint8_t EndOfTrackMeta = 0x2f;

// Big-endian numbers and variable-length quantities, never reading past the end.
class ByteReader {
public:
    // Every read checks the remaining length first, so a truncated track makes the caller stop
    // instead of reading past the end.
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    bool atEnd() const { return at_ >= bytes_.size(); }
    bool byte(std::uint8_t& value) {
        if (atEnd()) return false;
        value = static_cast<std::uint8_t>(bytes_[at_++]);
        return true;
    }
    bool bigEndian(int size, std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < size; ++i) {
            std::uint8_t next = 0;
            if (!byte(next)) return false;
            // For example, a four-byte size of 00 00 01 E0 reads as 480.
            value = value << 8 | next;
        }
        return true;
    }
    // At most four bytes, as the format allows.
    bool variableLength(std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t next = 0;
            if (!byte(next)) return false;
            // Seven bits per byte, with the high bit marking that more follow: 81 00 gives 128. A
            // fifth continuation byte fails.
            value = value << 7 | (next & 0x7f);
            if (!(next & 0x80)) return true;
        }
        return false;
    }
    bool skip(std::size_t count) {
        // Compares against the bytes left rather than adding to at_, so a huge count cannot wrap
        // around.
        if (count > bytes_.size() - at_) return false;
        at_ += count;
        return true;
    }
    std::string_view take(std::size_t count) {
        // Returns fewer bytes than asked at the end of the data; callers compare the size to
        // detect truncation.
        count = std::min(count, bytes_.size() - at_);
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct TempoEvent {
    std::int64_t tick;
    std::uint32_t quarterMicroseconds;
};

// Program change (0xC0) and channel pressure (0xD0) carry one data byte; the other channel
// messages carry two.
int dataBytesOf(std::uint8_t status) {
    const std::uint8_t kind = status & 0xf0;
    return kind == 0xc0 || kind == 0xd0 ? 1 : 2;
}

// Reads one track's events; returns the tick of its last whole event.
std::int64_t readTrack(std::string_view track, std::vector<TempoEvent>& tempos) {
    ByteReader reader(track);
    std::int64_t tick = 0;
    std::int64_t lastEvent = 0;
    std::uint8_t status = 0;
    while (!reader.atEnd()) {
        std::uint32_t delta = 0;
        std::uint8_t first = 0;
        if (!reader.variableLength(delta) || !reader.byte(first)) break;
        // One delta is below 2^28, so the sum cannot overflow before it is clamped to LastTick.
        tick = std::min(LastTick, tick + delta);
        if (first == MetaEvent) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!reader.byte(type) || !reader.variableLength(length)) break;
            const std::string_view data = reader.take(length);
            if (data.size() < length) break;
            if (type == TempoMeta && length == 3) {
                const std::uint32_t value = std::uint32_t(std::uint8_t(data[0])) << 16 |
                                            std::uint32_t(std::uint8_t(data[1])) << 8 |
                                            std::uint8_t(data[2]);
                // A zero tempo would make ticks take no time, so it is dropped.
                if (value > 0) tempos.push_back({tick, value});
            }
            lastEvent = tick;
            if (type == EndOfTrackMeta) break;
            continue;
        }
        if (first == 0xf0 || first == 0xf7) {
            std::uint32_t length = 0;
            if (!reader.variableLength(length) || !reader.skip(length)) break;
            lastEvent = tick;
            continue;
        }
        int remaining = 0;
        if (first & 0x80) {
            // System messages other than the ones above have no place in a file.
            if (first >= 0xf0) break;
            status = first;
            remaining = dataBytesOf(status);
        } else {
            if (status == 0) break;
            remaining = dataBytesOf(status) - 1;
        }
        if (!reader.skip(std::size_t(remaining))) break;
        lastEvent = tick;
    }
    return lastEvent;
}

} // namespace

std::optional<MidiTiming> MidiTiming::read(std::string_view music, std::string& error) {
    ByteReader reader(music);
    std::uint32_t headerLength = 0;
    std::uint32_t format = 0;
    std::uint32_t tracks = 0;
    std::uint32_t division = 0;
    // The header length may exceed 6; the extra bytes are skipped so that track chunks are read
    // from the right place.
    if (!music.starts_with("MThd") || !reader.skip(4) || !reader.bigEndian(4, headerLength) ||
        headerLength < 6 || !reader.bigEndian(2, format) || !reader.bigEndian(2, tracks) ||
        !reader.bigEndian(2, division) || !reader.skip(headerLength - 6)) {
        error = "The music file's header is cut short.";
        return std::nullopt;
    }
    MidiTiming timing;
    double tickMicroseconds = 0;
    bool framesBased = false;
    if (division & 0x8000) {
        // Frames of a time code: a fixed clock that tempo changes do not alter.
        const int frames = -static_cast<std::int8_t>(division >> 8);
        const int ticksPerFrame = int(division & 0xff);
        const double framesPerSecond = frames == 29 ? 29.97 : frames;
        if (frames != 24 && frames != 25 && frames != 29 && frames != 30) {
            error = "The music file's time division is not valid.";
            return std::nullopt;
        }
        if (ticksPerFrame > 0) tickMicroseconds = 1e6 / (framesPerSecond * ticksPerFrame);
        framesBased = true;
    } else if (division > 0) {
        // Until a tempo event says otherwise, a quarter note lasts 500000 microseconds: with 480
        // ticks per quarter, a tick is about 1041.67 microseconds.
        tickMicroseconds = DefaultQuarterMicroseconds / division;
    }
    if (tickMicroseconds <= 0) {
        error = "The music file's time division is not valid.";
        return std::nullopt;
    }
    std::vector<TempoEvent> tempos;
    std::uint32_t found = 0;
    // Chunks that are not "MTrk" are skipped without counting, and reading stops after the number
    // of tracks the header gives.
    while (!reader.atEnd() && found < tracks) {
        const std::string_view id = reader.take(4);
        std::uint32_t length = 0;
        if (id.size() < 4 || !reader.bigEndian(4, length)) break;
        const std::string_view chunk = reader.take(length);
        if (id != "MTrk") continue;
        ++found;
        timing.endTick_ = std::max(timing.endTick_, readTrack(chunk, tempos));
    }
    if (found == 0) {
        error = "The music file has no tracks.";
        return std::nullopt;
    }
    timing.tempos_.push_back({0, tickMicroseconds, 0});
    if (framesBased) return timing;
    // The stable sort keeps file order among changes on the same tick, and the later one then
    // overwrites the rate.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoEvent& a, const TempoEvent& b) { return a.tick < b.tick; });
    for (const TempoEvent& change : tempos) {
        TempoChange& last = timing.tempos_.back();
        const double rate = double(change.quarterMicroseconds) / division;
        if (change.tick == last.tick) {
            last.microsecondsPerTick = rate;
            continue;
        }
        // Example with 480 ticks per quarter: a change to 250000 at tick 960 starts at 960 *
        // 1041.67, or 1,000,000 microseconds, and runs at about 520.83 microseconds per tick.
        const double start =
            last.startMicroseconds + double(change.tick - last.tick) * last.microsecondsPerTick;
        timing.tempos_.push_back({change.tick, rate, start});
    }
    return timing;
}

std::int64_t MidiTiming::millisecondsAt(std::int64_t tick) const {
    tick = std::clamp<std::int64_t>(tick, 0, endTick_);
    // The first segment starts at tick 0, so the segment before `after` always exists. In the
    // example, tick 1440 gives 1,000,000 + 480 * 520.83 = 1,250,000 microseconds, which is 1250
    // ms.
    const auto after = std::upper_bound(
        tempos_.begin(), tempos_.end(), tick,
        [](std::int64_t value, const TempoChange& tempo) { return value < tempo.tick; });
    const TempoChange& tempo = *std::prev(after);
    const double microseconds =
        tempo.startMicroseconds + double(tick - tempo.tick) * tempo.microsecondsPerTick;
    return std::llround(microseconds / 1000);
}

std::int64_t MidiTiming::tickAt(std::int64_t milliseconds) const {
    const double microseconds = double(std::max<std::int64_t>(0, milliseconds)) * 1000;
    const auto after = std::upper_bound(
        tempos_.begin(), tempos_.end(), microseconds,
        [](double value, const TempoChange& tempo) { return value < tempo.startMicroseconds; });
    const TempoChange& tempo = *std::prev(after);
    // Rounds up to the first tick at or after that time, with a small tolerance so that rounding
    // error does not push an exact hit one tick later: 1250 ms gives back tick 1440.
    const double ticks =
        std::ceil((microseconds - tempo.startMicroseconds) / tempo.microsecondsPerTick - 1e-9);
    return std::min(endTick_, tempo.tick + std::int64_t(std::min(ticks, double(LastTick))));
}

} // namespace tomelet
