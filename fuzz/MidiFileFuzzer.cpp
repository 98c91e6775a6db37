// Arbitrary bytes as a music file, plain or in its RIFF wrapping: what the reader finds lies
// inside the bytes and starts as a standard MIDI file, or it says why there is none.
#include "services/media/MidiFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    return 0;
}
