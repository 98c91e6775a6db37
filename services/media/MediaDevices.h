#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tomelet {

// How a device's playing came to an end.
enum class MediaEnd : std::uint8_t { Finished, Aborted, Failed };

enum class MediaMode : std::uint8_t { NotReady, Stopped, Playing, Paused };

struct MediaSize {
    int width = 0;
    int height = 0;
};

// The media back end the player's media commands drive: devices opened on files, a looping
// wave player, tones and system sounds. Device numbers start at 1; 0 is never a device.
// Errors are media error codes (MediaErrors.h). Everything runs on the user-interface
// thread; end notices arrive there through the handler.
class MediaDevices {
public:
    using EndHandler = std::function<void(int device, MediaEnd end)>;

    virtual ~MediaDevices() = default;

    // Opens `path` and waits until the file is ready. Returns the device number, or 0 with
    // `error` set.
    virtual int open(const std::string& path, int& error) = 0;
    virtual void close(int device) = 0;
    virtual bool hasVideo(int device) = 0;
    virtual MediaSize naturalSize(int device) = 0;
    // Shows the device's picture in a child of `window` (a QWidget) at the given place of
    // the window, in window coordinates.
    virtual void showVideo(int device, void* window, int x, int y, int width, int height) = 0;
    // Plays from `fromMs` (the current position when negative) to `toMs` (the end when
    // negative); the end is told to the handler unless a stop or another play comes first.
    virtual void play(int device, std::int64_t fromMs, std::int64_t toMs) = 0;
    virtual void pause(int device) = 0;
    virtual void stop(int device) = 0;
    virtual void seek(int device, std::int64_t positionMs) = 0;
    virtual MediaMode mode(int device) = 0;
    virtual std::int64_t positionMs(int device) = 0;
    virtual std::int64_t lengthMs(int device) = 0;
    virtual void setEndHandler(EndHandler handler) = 0;

    // The wave file looped until stopLoopingWave; false when it cannot be played.
    virtual bool loopWave(const std::string& path) = 0;
    virtual void stopLoopingWave() = 0;

    // A sine tone of `milliseconds`, returning at once.
    virtual void tone(int frequency, int milliseconds) = 0;
    // One of the desktop's event sounds ("dialog-information", "bell", ...), or false when
    // the desktop has none of that name.
    virtual bool eventSound(std::string_view name) = 0;

    // 0..1 for everything the player sounds.
    virtual void setOutputVolume(double volume) = 0;
};

// The module's one entry point.
using CreateMediaDevicesFunction = MediaDevices* (*)();
inline constexpr const char* CreateMediaDevicesSymbol = "tomeletCreateMediaDevices";

} // namespace tomelet
