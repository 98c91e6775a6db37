/*
 * Checks MidiTiming against standard MIDI files built byte by byte. It covers the length in
 * milliseconds across tempo changes, running status, time-code division, cut or oversized tracks
 * and foreign chunks. It also covers turning ticks and milliseconds into each other and refusing
 * headers that cannot be timed.
 */
#include "services/media/MidiTiming.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

std::string bigEndian(std::uint32_t value, int size) {
    std::string bytes;
    for (int i = size - 1; i >= 0; --i)
        bytes += char(value >> (8 * i) & 0xff);
    return bytes;
}

std::string track(const std::string& events) {
    return "MTrk" + bigEndian(std::uint32_t(events.size()), 4) + events;
}

std::string music(std::uint16_t division, const std::vector<std::string>& tracks) {
    // A format 1 header with the given track count and division, all big-endian.
    std::string bytes = "MThd" + bigEndian(6, 4) + bigEndian(1, 2) +
                        bigEndian(std::uint32_t(tracks.size()), 2) + bigEndian(division, 2);
    for (const std::string& events : tracks)
        bytes += track(events);
    return bytes;
}

// Delta times of one and two bytes: 480 ticks is "\x83\x60".
const std::string NoteOfAQuarter = std::string("\x00\x90\x3c\x64\x83\x60\x80\x3c\x40", 9);
const std::string EndOfTrack("\x00\xff\x2f\x00", 4);
std::string tempo(std::uint32_t quarterMicroseconds) {
    // A tempo meta event with a zero delta, giving the microseconds per quarter in three bytes.
    return std::string("\x00\xff\x51\x03", 4) + bigEndian(quarterMicroseconds, 3);
}

// Four quarters at 480 ticks and the default 500000 microseconds a quarter take 2000 ms. In the
// second case substr(1) drops the tempo's own zero delta. The preceding 480-tick delta then places
// the slower tempo after one quarter, giving 500 + 3 x 1000.
TEST(MidiTimingTest, TheLengthFollowsTheTempoChangesOfEveryTrack) {
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t lengthMs;
    };
    // Running status: three 96-tick deltas at division 96 make three quarters, 1500 ms. Time code:
    // high byte 0xe7 is -25 frames and 0x28 is 40 ticks a frame, so 1000 ticks a second, and the
    // delta 0x87 0x68 is 7 x 128 + 104 = 1000 ticks.
    const Case cases[] = {
        {"four quarters at the default tempo",
         music(480,
               {NoteOfAQuarter + NoteOfAQuarter + NoteOfAQuarter + NoteOfAQuarter + EndOfTrack}),
         2000},
        {"a tempo track beside the notes: one quarter at 120, then three at 60",
         music(480,
               {tempo(500000) + std::string("\x83\x60", 2) + tempo(1000000).substr(1) + EndOfTrack,
                NoteOfAQuarter + NoteOfAQuarter + NoteOfAQuarter + NoteOfAQuarter + EndOfTrack}),
         500 + 3000},
        {"notes in running status",
         music(96, {std::string("\x00\x90\x3c\x64\x60\x3c\x00\x60\x3e\x64\x60\x3e\x00", 13) +
                    EndOfTrack}),
         1500},
        {"a time code of 25 frames of 40 ticks: a millisecond a tick, tempo ignored",
         music(std::uint16_t(0xe728),
               {tempo(250000) + std::string("\x87\x68\x90\x3c\x64", 5) + EndOfTrack}),
         1000},
        {"a track cut in its last event counts to the event before",
         music(480, {NoteOfAQuarter + NoteOfAQuarter + std::string("\x83\x60\x90", 3)}), 1000},
        {"a length beyond the file counts what is there",
         music(480, {NoteOfAQuarter}).substr(0, 14) + "MTrk" + bigEndian(0x7fffffff, 4) +
             NoteOfAQuarter,
         500},
        {"other chunks are passed over",
         music(480, {}).substr(0, 14) + "XFIH" + bigEndian(3, 4) + "abc" +
             track(NoteOfAQuarter + EndOfTrack),
         500},
    };
    for (const Case& tested : cases) {
        std::string error;
        // Byte 11 is the low byte of the track count. Files built from music(480, {}) say 0
        // tracks, so they are patched to 1.
        std::string bytes = tested.bytes;
        // Each file says how many tracks it has; the ones made of loose chunks have one.
        if (bytes[11] == 0) bytes[11] = 1;
        const std::optional<MidiTiming> timing = MidiTiming::read(bytes, error);
        ASSERT_TRUE(timing) << tested.name << ": " << error;
        EXPECT_EQ(timing->lengthMs(), tested.lengthMs) << tested.name;
    }
}

TEST(MidiTimingTest, TimesAndTicksTurnIntoEachOtherAcrossATempoChange) {
    // 480 ticks at 120 a minute, then 960 at 60.
    const std::string bytes =
        music(480, {tempo(500000) + std::string("\x83\x60", 2) + tempo(1000000).substr(1) +
                    std::string("\x87\x40\xff\x2f\x00", 5)});
    std::string error;
    const std::optional<MidiTiming> timing = MidiTiming::read(bytes, error);
    ASSERT_TRUE(timing) << error;
    EXPECT_EQ(timing->endTick(), 1440);
    EXPECT_EQ(timing->lengthMs(), 2500);
    const std::pair<std::int64_t, std::int64_t> pairs[] = {
        {0, 0}, {250, 240}, {500, 480}, {1000, 720}, {2500, 1440}};
    for (const auto& [milliseconds, tick] : pairs) {
        EXPECT_EQ(timing->tickAt(milliseconds), tick) << milliseconds;
        EXPECT_EQ(timing->millisecondsAt(tick), milliseconds) << tick;
    }
    EXPECT_EQ(timing->tickAt(60000), 1440) << "past the end is the end";
    // Negative times clamp to tick 0.
    EXPECT_EQ(timing->tickAt(-5), 0);
}

TEST(MidiTimingTest, HeadersThatCannotBeTimedAreRefused) {
    // Refused in turn: empty, a bare chunk name, a header lacking its division, a header length of
    // 2, division 0, a time code with 0 ticks a frame, a time code whose frame byte is 0x80, and a
    // file with no tracks.
    const std::string cases[] = {
        "",
        "MThd",
        "MThd" + bigEndian(6, 4) + bigEndian(0, 2) + bigEndian(1, 2),
        "MThd" + bigEndian(2, 4) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(96, 2),
        music(0, {EndOfTrack}),
        music(std::uint16_t(0xe300), {EndOfTrack}),
        music(std::uint16_t(0x8028), {EndOfTrack}),
        music(96, {}),
    };
    for (const std::string& bytes : cases) {
        std::string error;
        EXPECT_FALSE(MidiTiming::read(bytes, error)) << testing::PrintToString(bytes);
        EXPECT_NE(error, "");
    }
}

} // namespace
} // namespace tomelet
