#pragma once

#include "platform/CodePage.h"
#include "services/media/MediaDevices.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tomelet {

struct MciResult {
    int code = 0;
    std::string response;
};

// The media command strings publications send: open (with "type", "alias"), play ("from",
// "to"), pause, resume, stop, seek ("to", "start", "end"), close (a device or "all"),
// status (length, position, mode, ready, time format, media present), set (time format
// milliseconds), capability (can play, has video, has audio), each with "wait" and "notify".
// Times are milliseconds. Devices other than files are not supported.
class MciInterpreter {
public:
    using DeviceSource = std::function<MediaDevices*(std::string& error)>;
    // Handles messages until `done` answers true (or the player ends).
    using Waiter = std::function<void(const std::function<bool()>& done)>;
    MciInterpreter(DeviceSource devices, Waiter wait)
        : devices_(std::move(devices)), wait_(std::move(wait)) {}
    ~MciInterpreter();
    MciInterpreter(const MciInterpreter&) = delete;
    MciInterpreter& operator=(const MciInterpreter&) = delete;

    MciResult execute(std::string_view command);
    void closeAll();
    // The end notice of a device, which may be one of ours.
    void deviceEnded(int device, MediaEnd end);

private:
    struct OpenDevice {
        int device = 0;
        bool playing = false;
        bool stopped = true;
    };
    using Words = std::vector<std::string>;
    MciResult open(const Words& words);
    MciResult play(OpenDevice& open, const Words& words);
    MciResult status(OpenDevice& open, const Words& words);
    MciResult seek(OpenDevice& open, const Words& words);
    MciResult set(const Words& words);
    MciResult capability(OpenDevice& open, const Words& words);
    void close(const std::string& name);

    DeviceSource devices_;
    Waiter wait_;
    MediaDevices* loaded_ = nullptr;
    std::unordered_map<std::string, OpenDevice, CaseInsensitiveHash, CaseInsensitiveEqual> open_;
};

} // namespace tomelet
