/*
 * Checks that standardMidiData finds the standard MIDI bytes, either on their own or in the data
 * chunk of a RIFF RMID wrapping. Otherwise it must return an empty view and an error.
 */
#include "services/media/MidiFile.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

std::string littleEndian(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (8 * i) & 0xff);
    return bytes;
}

std::string chunk(const std::string& id, const std::string& data) {
    // RIFF chunks are padded to an even size, so the 3-byte "odd" chunk gets one zero byte the
    // scan must step over.
    return id + littleEndian(std::uint32_t(data.size())) + data +
           std::string(data.size() % 2, '\0');
}

// A 14-byte header chunk and a 12-byte track chunk. A found result must equal these 26 bytes
// exactly.
const std::string Music = std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xe0", 14) +
                          std::string("MTrk\0\0\0\x04\0\xff\x2f\0", 12);

std::string riff(const std::string& chunks) {
    // The RIFF size counts the four RMID bytes plus the chunks.
    return "RIFF" + littleEndian(std::uint32_t(chunks.size() + 4)) + "RMID" + chunks;
}

TEST(MidiFileTest, FindsTheStandardFileAloneOrInsideItsWrapping) {
    struct Case {
        const char* name;
        std::string bytes;
        bool found;
    };
    // Cut at 30 bytes, the wrapping keeps only 10 of the 26 data bytes its data chunk announces.
    const Case cases[] = {
        {"standard", Music, true},
        {"wrapped", riff(chunk("data", Music)), true},
        {"wrapped after another chunk", riff(chunk("LIST", "odd") + chunk("data", Music)), true},
        {"standard cut in its header", Music.substr(0, 9), false},
        {"wrapped without data", riff(chunk("LIST", "info")), false},
        {"data chunk longer than the file", riff(chunk("data", Music)).substr(0, 30), false},
        {"data that is no music", riff(chunk("data", "RIFFWAVEfmt ")), false},
        {"a wave file", "RIFF\x10\0\0\0WAVEfmt ", false},
        {"empty", "", false},
    };
    for (const Case& tested : cases) {
        std::string error;
        const std::string_view music = standardMidiData(tested.bytes, error);
        EXPECT_EQ(!music.empty(), tested.found) << tested.name;
        EXPECT_EQ(error.empty(), tested.found) << tested.name;
        if (tested.found) {
            EXPECT_EQ(music, Music) << tested.name;
        }
    }
}

} // namespace
} // namespace tomelet
