/*
 * Stands in for the media back end in tests. Each call is recorded, either in calls or in a
 * per-device entry. Device numbers count up from 1 and are never reused. Files only end when a
 * test calls finish, which reports the end through the handler the code under test installed.
 * Paths containing "missing" or "broken" fail to open, and whileOpening lets a test run code in
 * the middle of an open or a looped wave.
 */
#pragma once

#include "services/media/MediaDevices.h"
#include "services/media/MediaErrors.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tomelet::testing {

// Media devices that play nothing: they record what they are told, and files play until the
// test ends them.
class FakeMediaDevices final : public MediaDevices {
public:
    // What the fake knows of one opened device. from and to stay -1 until play is called, and
    // plays counts every play call.
    struct Device {
        std::string path;
        MediaMode mode = MediaMode::Stopped;
        std::int64_t position = 0;
        std::int64_t from = -1;
        std::int64_t to = -1;
        int plays = 0;
        bool closed = false;
    };

    int open(const std::string& path, int& error) override {
        calls.push_back("open " + path);
        // The hook is cleared before it runs. An open made from inside it therefore finds it empty
        // and does not run it again.
        if (whileOpening) std::exchange(whileOpening, {})();
        if (path.find("missing") != std::string::npos) {
            error = MediaError::FileNotFound;
            return 0;
        }
        if (path.find("broken") != std::string::npos) {
            error = MediaError::CannotPlayFile;
            return 0;
        }
        // ++last makes the first device 1, distinct from the 0 returned on failure.
        devices[++last] = Device{.path = path};
        return last;
    }
    void close(int device) override {
        calls.push_back("close " + std::to_string(device));
        // The entry stays in the map after closing, so tests can check closed. map::at throws for
        // a number that was never opened.
        devices.at(device).closed = true;
    }
    bool hasVideo(int device) override {
        calls.push_back("hasVideo " + std::to_string(device));
        const std::string& path = devices.at(device).path;
        // Only these two extensions, matched case-sensitively, count as video.
        return path.ends_with(".avi") || path.ends_with(".mp4");
    }
    // Every device reports 160 x 120 here and, below, a length of 2000 ms.
    MediaSize naturalSize(int) override { return {160, 120}; }
    void showVideo(int device, void*, int x, int y, int width, int height) override {
        calls.push_back("showVideo " + std::to_string(device) + " " + std::to_string(x) + "," +
                        std::to_string(y) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    void play(int device, std::int64_t fromMs, std::int64_t toMs) override {
        Device& played = devices.at(device);
        played.mode = MediaMode::Playing;
        played.from = fromMs;
        played.to = toMs;
        ++played.plays;
    }
    void pause(int device) override { devices.at(device).mode = MediaMode::Paused; }
    void stop(int device) override { devices.at(device).mode = MediaMode::Stopped; }
    void seek(int device, std::int64_t positionMs) override {
        devices.at(device).position = positionMs;
    }
    MediaMode mode(int device) override { return devices.at(device).mode; }
    std::int64_t positionMs(int device) override { return devices.at(device).position; }
    std::int64_t lengthMs(int) override { return 2000; }
    void setEndHandler(EndHandler handler) override { endHandler = std::move(handler); }
    bool loopWave(const std::string& path) override {
        calls.push_back("loopWave " + path);
        if (whileOpening) std::exchange(whileOpening, {})();
        // A broken path clears the looping wave and reports failure.
        loopingWave = path.find("broken") == std::string::npos ? path : "";
        return !loopingWave.empty();
    }
    void stopLoopingWave() override {
        calls.push_back("stopLoopingWave");
        loopingWave.clear();
    }
    void tone(int frequency, int milliseconds) override {
        calls.push_back("tone " + std::to_string(frequency) + " " + std::to_string(milliseconds));
    }
    bool eventSound(std::string_view name) override {
        calls.push_back("eventSound " + std::string(name));
        return true;
    }
    void setOutputVolume(double volume) override { outputVolume = volume; }

    // A device plays to its end.
    void finish(int device, MediaEnd end = MediaEnd::Finished) {
        // The device is stopped before the handler runs, so a handler that queries the mode sees
        // it stopped. A handler must have been set before this is called.
        devices.at(device).mode = MediaMode::Stopped;
        endHandler(device, end);
    }
    int playingCount() const {
        int count = 0;
        for (const auto& [number, device] : devices)
            count += !device.closed && device.mode == MediaMode::Playing;
        return count;
    }

    std::map<int, Device> devices;
    int last = 0;
    std::vector<std::string> calls;
    std::string loopingWave;
    double outputVolume = 1;
    EndHandler endHandler;
    // What the player's events do while the next file loads, once.
    std::function<void()> whileOpening;
};

} // namespace tomelet::testing
