/*
 * Drives the MCI command-string interpreter against the fake devices. It checks the code and
 * response of each command, that a waiting play returns once its device ends, close all, and an
 * open whose alias is taken while its file loads. Ends reported by the fake reach the interpreter
 * through deviceEnded.
 */
#include "services/media/MciInterpreter.h"

#include "services/media/MediaErrors.h"
#include "tests/services/media/FakeMediaDevices.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

class MciInterpreterTest : public ::testing::Test {
protected:
    MciInterpreterTest() {
        devices_.setEndHandler([this](int device, MediaEnd end) { mci_.deviceEnded(device, end); });
    }

    testing::FakeMediaDevices devices_;
    std::function<void()> whileWaiting_;
    int waits_ = 0;
    // mci_ is declared after devices_ and the wait members, so they exist when it is built. The
    // waiter stands for a blocking wait: it counts the wait, runs whatever the test set to end the
    // play, and then requires the waited-for condition to hold.
    MciInterpreter mci_{[this](std::string&) -> MediaDevices* { return &devices_; },
                        [this](const std::function<bool()>& done) {
                            ++waits_;
                            if (whileWaiting_) whileWaiting_();
                            EXPECT_TRUE(done());
                        }};
};

TEST_F(MciInterpreterTest, CommandStringsAnswerAndFailWithTheirCodes) {
    struct Case {
        const char* command;
        int code;
        const char* response;
    };
    // The cases run in order on one interpreter, so later ones rely on the devices opened earlier.
    // Aliases match case-insensitively, so "song" clashes with "Song". The open responses 1 and 2
    // match the numbers the fake hands out. Seeking to end gives 2000, the fake's length, which is
    // also why from 9000 is out of range.
    const Case cases[] = {
        {"open \"/m/a song.mp3\" type mpegvideo alias Song wait", 0, "1"},
        {"OPEN waveaudio!/m/b.wav alias beep", 0, "2"},
        {"open /m/c.wav alias song", MediaError::DuplicateAlias, ""},
        {"open /m/missing.wav alias gone", MediaError::FileNotFound, ""},
        {"open cdaudio", MediaError::UnsupportedFunction, ""},
        {"open /m/d.wav alias x bogus", MediaError::UnrecognizedKeyword, ""},
        {"status song length", 0, "2000"},
        {"status song mode", 0, "stopped"},
        {"play song from 500 to 1500 notify", 0, ""},
        {"status song mode", 0, "playing"},
        {"pause song", 0, ""},
        {"status song mode", 0, "paused"},
        {"resume song", 0, ""},
        {"stop song", 0, ""},
        {"status song mode", 0, "stopped"},
        {"seek song to 750", 0, ""},
        {"status song position", 0, "750"},
        {"seek song to end", 0, ""},
        {"status song position", 0, "2000"},
        {"set song time format milliseconds", 0, ""},
        {"set song time format frames", MediaError::BadTimeFormat, ""},
        {"status song time format", 0, "milliseconds"},
        {"status song ready", 0, "true"},
        {"capability song has video", 0, "false"},
        {"play song from x", MediaError::BadInteger, ""},
        {"play song from 9000", MediaError::OutOfRange, ""},
        {"play song from", MediaError::MissingParameter, ""},
        {"play song sideways", MediaError::UnrecognizedKeyword, ""},
        {"status song", MediaError::MissingParameter, ""},
        {"status song colour", MediaError::UnrecognizedKeyword, ""},
        {"play nothing", MediaError::InvalidDeviceName, ""},
        {"play", MediaError::MissingDeviceName, ""},
        {"", MediaError::MissingCommandString, ""},
        {"record song", MediaError::UnrecognizedCommand, ""},
        {"close beep", 0, ""},
        {"status beep mode", MediaError::InvalidDeviceName, ""},
    };
    for (const Case& tested : cases) {
        const MciResult result = mci_.execute(tested.command);
        EXPECT_EQ(result.code, tested.code) << tested.command;
        EXPECT_EQ(result.response, tested.response) << tested.command;
    }
    EXPECT_TRUE(devices_.devices.at(2).closed);
}

TEST_F(MciInterpreterTest, PlayWaitReturnsWhenThePlayHasEndedAndTheEndLeavesItStopped) {
    ASSERT_EQ(mci_.execute("open /m/a.mp3 alias a").code, 0);
    // The play is ended from inside the waiter by finishing device 1, so done() holds after
    // exactly one wait.
    whileWaiting_ = [this] { devices_.finish(1); };
    EXPECT_EQ(mci_.execute("play a from 500 to 1500 wait").code, 0);
    EXPECT_EQ(waits_, 1);
    EXPECT_EQ(devices_.devices.at(1).from, 500);
    EXPECT_EQ(devices_.devices.at(1).to, 1500);
    EXPECT_EQ(mci_.execute("status a mode").response, "stopped");
}

TEST_F(MciInterpreterTest, CloseAllClosesEveryDeviceAndANameWithoutAliasIsTheFile) {
    ASSERT_EQ(mci_.execute("open /m/a.mp3").code, 0);
    ASSERT_EQ(mci_.execute("open /m/b.mp3 alias b").code, 0);
    EXPECT_EQ(mci_.execute("play /m/a.mp3").code, 0);
    EXPECT_EQ(devices_.playingCount(), 1);
    // close all reaches both open devices, and afterwards the alias b no longer resolves.
    EXPECT_EQ(mci_.execute("close all").code, 0);
    EXPECT_TRUE(devices_.devices.at(1).closed);
    EXPECT_TRUE(devices_.devices.at(2).closed);
    EXPECT_EQ(mci_.execute("play b").code, MediaError::InvalidDeviceName);
}

TEST_F(MciInterpreterTest, ANameTakenWhileAFileOpensLeavesTheLaterOpenFailedAndClosed) {
    // The outer open reaches the fake first and runs this hook, so the inner open is created as
    // device 1 and takes the name. The outer open then gets device 2, finds tune taken, fails and
    // closes its device.
    devices_.whileOpening = [this] { EXPECT_EQ(mci_.execute("open /m/b.mp3 alias tune").code, 0); };
    EXPECT_EQ(mci_.execute("open /m/a.mid alias tune").code, MediaError::DuplicateAlias);
    // The inner open got the first device.
    EXPECT_FALSE(devices_.devices.at(1).closed) << "the open that took the name keeps it";
    EXPECT_TRUE(devices_.devices.at(2).closed);
    EXPECT_EQ(mci_.execute("play tune").code, 0);
    EXPECT_EQ(devices_.devices.at(1).mode, MediaMode::Playing);
}

TEST_F(MciInterpreterTest, EveryCodeHasATextThatStartsWithAWordTheCommandsDrop) {
    // The codes include 999 as well. Each text must begin with "MCI: ", and the shortened text
    // must be exactly the rest.
    for (int code : {MediaError::FileNotFound, MediaError::UnrecognizedCommand, 999}) {
        const std::string text = mediaErrorText(code);
        EXPECT_TRUE(text.starts_with("MCI: ")) << code;
        EXPECT_EQ("MCI: " + mediaErrorTextWithoutFirstWord(code), text) << code;
    }
}

} // namespace
} // namespace tomelet
