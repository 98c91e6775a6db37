// Arbitrary bytes as a music file, plain or in its RIFF wrapping: what the reader finds lies
// inside the bytes and starts as a standard MIDI file, or it says why there is none; its clock
// gives a length, and times and ticks that agree with each other, or says why it cannot.
#include "services/media/MidiFile.h"
#include "services/media/MidiTiming.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::string_view music = tomelet::standardMidiData(bytes, error);
    if (music.empty() == error.empty()) std::abort();
    if (music.empty()) return 0;
    if (!music.starts_with("MThd") || music.data() < bytes.data() ||
        music.data() + music.size() > bytes.data() + bytes.size())
        std::abort();
    std::string timingError;
    const std::optional<tomelet::MidiTiming> timing = tomelet::MidiTiming::read(music, timingError);
    if (!timing) {
        if (timingError.empty()) std::abort();
        return 0;
    }
    const std::int64_t length = timing->lengthMs();
    if (length < 0 || timing->tickAt(length + 1) != timing->endTick()) std::abort();
    // The tick of a time lies at or after it.
    for (const std::int64_t time : {std::int64_t(0), length / 3, length / 2, length})
        if (timing->millisecondsAt(timing->tickAt(time)) + 1 < time) std::abort();
    return 0;
}
