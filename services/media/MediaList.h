#pragma once

#include "services/media/MediaDevices.h"

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

enum class PlayMode : std::uint8_t { Normal = 0, Wait = 1, Loop = 2 };

// "Loop" anywhere in the options, else "Wait", else normal.
PlayMode playModeOf(std::string_view options);

enum class MediaKind : std::uint8_t { Device = 0, Cartoon = 2, LoopingWave = 3 };

// One playing item.
struct MediaRec {
    int device = 0;
    PlayMode mode = PlayMode::Normal;
    // Full path, upper-cased.
    std::string file;
    MediaKind kind = MediaKind::Device;
    bool hasVideo = false;
    int loopCount = 0;
    // A cartoon's worker: asked to stop, then joined.
    std::function<void()> stopCartoon;
    // Its own number, which finds it again after events were handled: a file opening or a
    // cartoon's end.
    std::uint64_t number = 0;
};

// Where a video goes, in the publication window's coordinates.
struct VideoPlacement {
    void* window = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PlayRequest {
    // A readable file (native path).
    std::string path;
    PlayMode mode = PlayMode::Normal;
    // For videos: where the picture goes, from its natural size; empty plays without a window.
    std::function<VideoPlacement(MediaSize natural)> placeVideo;
};

// Every playing item, newest first: started, found by file name and stopped here. The
// devices come from `devices`, asked on the first start, which may load the media back end;
// null with the reason when there is none. The devices' end notices come in through
// deviceEnded.
class MediaList {
public:
    using DeviceSource = std::function<MediaDevices*(std::string& error)>;
    explicit MediaList(DeviceSource devices) : devices_(std::move(devices)) {}
    ~MediaList();
    MediaList(const MediaList&) = delete;
    MediaList& operator=(const MediaList&) = delete;

    // Starts the file (an item of the same file name already playing is left alone). Returns
    // the text for [LastError], empty on success.
    std::string start(const PlayRequest& request);
    // Lists a cartoon (kind 2, with video) that stops through `stop`; returns its number.
    std::uint64_t addCartoon(std::string path, PlayMode mode, std::function<void()> stop);
    // A cartoon has come to its end by itself: it leaves, if it is still listed.
    void cartoonEnded(std::uint64_t cartoon);
    // "SOUND": every item without video; "VIDEO": every item with video; empty: everything;
    // otherwise the item of that file name.
    void stop(std::string_view what);
    void stopAll();
    // The item of that file name (file-name part, without case) is still listed.
    bool playing(std::string_view file) const;
    std::size_t count() const { return items_.size(); }
    // Grows with every change of the list, for waits that watch it.
    std::uint64_t changes() const { return changes_; }
    const std::list<MediaRec>& items() const { return items_; }

    // The end notice of a device.
    void deviceEnded(int device, MediaEnd end);

private:
    using Item = std::list<MediaRec>::iterator;
    MediaDevices* devices(std::string& error);
    Item find(std::string_view file);
    Item findNumber(std::uint64_t number);
    // Puts a new item at the head of the list.
    MediaRec& add(std::string_view path, PlayMode mode);
    void stopItem(Item item);
    void stopWhere(const std::function<bool(const MediaRec&)>& matches);
    std::string startDevice(std::uint64_t number, const PlayRequest& request,
                            MediaDevices& devices);

    DeviceSource devices_;
    MediaDevices* loaded_ = nullptr;
    std::list<MediaRec> items_;
    std::uint64_t changes_ = 0;
    std::uint64_t lastNumber_ = 0;
};

} // namespace tomelet
