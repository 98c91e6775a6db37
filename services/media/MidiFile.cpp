/*
 * Finds a standard MIDI file in a byte buffer, either as the buffer itself when it starts with
 * "MThd", or inside the "data" chunk of a RIFF "RMID" wrapper, whose chunks it walks from offset
 * 12.
 */
#include "services/media/MidiFile.h"

#include <cstdint>

namespace tomelet {
namespace {

// The byte at `at` is the lowest: the bytes 10 00 00 00 give 16.
std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The header chunk of a standard MIDI file is six bytes long at least.
constexpr std::size_t HeaderChunkSize = 14;

} // namespace

bool looksLikeMidi(std::string_view bytes) {
    return bytes.starts_with("MThd") ||
           (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "RMID");
}

std::string_view standardMidiData(std::string_view bytes, std::string& error) {
    if (bytes.starts_with("MThd")) {
        if (bytes.size() >= HeaderChunkSize) return bytes;
        error = "The music file is cut short.";
        return {};
    }
    // From here on the buffer is a RIFF file whose form type is "RMID".
    if (!looksLikeMidi(bytes)) {
        error = "The file is no MIDI music file.";
        return {};
    }
    std::size_t at = 12;
    // Each chunk has an eight-byte header of id and little-endian size; a size larger than the
    // remaining bytes stops the walk as cut short.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = littleEndian32(bytes, at + 4);
        const std::size_t start = at + 8;
        if (size > bytes.size() - start) break;
        if (bytes.substr(at, 4) == "data") {
            const std::string_view data = bytes.substr(start, size);
            if (data.starts_with("MThd") && data.size() >= HeaderChunkSize) return data;
            error = "The music file's data is no standard MIDI file.";
            return {};
        }
        // Chunks are padded to an even size.
        at = start + size + (size & 1);
    }
    error = "The music file is cut short.";
    return {};
}

} // namespace tomelet
