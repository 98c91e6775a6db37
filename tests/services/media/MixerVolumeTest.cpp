#include "services/media/MixerVolume.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(MixerVolumeTest, LinesKeepTheirLevelsAndLinesThatDoNotExistReadZero) {
    MixerVolume volume;
    EXPECT_EQ(volume.level("Wave"), 255);
    volume.setLevel("wave", 255);
    EXPECT_EQ(volume.level("Wave"), 255);
    volume.setLevel("Midi", 128);
    EXPECT_EQ(volume.level("WAVE"), 128) << "MIDI music plays through the wave output";
    volume.setLevel("Master", 300);
    EXPECT_EQ(volume.level("Speakers"), 255) << "levels are clamped";
    volume.setLevel("Master", 51);
    EXPECT_NEAR(volume.outputVolume(), (128.0 / 255) * (51.0 / 255), 1e-9);
    for (const char* missing : {"CD", "LineIn", "Microphone", "DAT", "Auxiliary", "Aux"}) {
        volume.setLevel(missing, 200);
        EXPECT_EQ(volume.level(missing), 0) << missing;
    }
    volume.setLevel("Wave", -5);
    EXPECT_EQ(volume.level("Wave"), 0);
}

} // namespace
} // namespace tomelet
