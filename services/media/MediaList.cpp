/*
 * Keeps the list of playing media items and carries out their starts, stops and end notices. Each
 * new item goes to the head of items_ before its device is opened, and is found again by its
 * number afterwards, because a script may stop it while the file loads. Stopping goes through
 * stopItem, which erases the record before it shuts down the record's looping wave, device or
 * cartoon, and bumps changes_ for waiters. The back end is fetched lazily and cached in loaded_
 * once it is non-null; deviceEnded uses it to restart looping items.
 */
#include "services/media/MediaList.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "services/media/MediaErrors.h"

#include <algorithm>

namespace tomelet {
namespace {

// Compares extensions without regard to case; callers pass the extension with its leading dot,
// such as ".WAV".
bool hasExtension(std::string_view file, std::string_view extension) {
    return equalsIgnoreCase(extractFileExt(file), extension);
}

bool isMidi(std::string_view file) {
    return hasExtension(file, ".MID") || hasExtension(file, ".RMI");
}

// Only the file-name parts are compared, so two paths in different folders that end in "x.wav" and
// "X.WAV" count as the same item.
bool sameFileName(std::string_view first, std::string_view second) {
    return equalsIgnoreCase(extractFileName(first), extractFileName(second));
}

} // namespace

PlayMode playModeOf(std::string_view options) {
    if (containsIgnoreCase(options, "Loop")) return PlayMode::Loop;
    if (containsIgnoreCase(options, "Wait")) return PlayMode::Wait;
    return PlayMode::Normal;
}

MediaList::~MediaList() {
    stopAll();
}

// A null answer is not cached, so after a failure every later call asks devices_ again and gets a
// fresh error.
MediaDevices* MediaList::devices(std::string& error) {
    if (!loaded_) loaded_ = devices_(error);
    return loaded_;
}

// Searches from the head, so the newest item of that file name wins.
MediaList::Item MediaList::find(std::string_view file) {
    for (Item item = items_.begin(); item != items_.end(); ++item)
        if (sameFileName(item->file, file)) return item;
    return items_.end();
}

// Numbers come from a counter that only grows and starts at 1, so each is unique and 0 never
// matches a listed item.
MediaList::Item MediaList::findNumber(std::uint64_t number) {
    return std::find_if(items_.begin(), items_.end(),
                        [number](const MediaRec& item) { return item.number == number; });
}

// The returned reference stays valid while other items are added or erased, because std::list
// never moves its elements.
MediaRec& MediaList::add(std::string_view path, PlayMode mode) {
    MediaRec added;
    added.mode = mode;
    added.file = upper(path);
    added.number = ++lastNumber_;
    items_.push_front(std::move(added));
    ++changes_;
    return items_.front();
}

bool MediaList::playing(std::string_view file) const {
    for (const MediaRec& item : items_)
        if (sameFileName(item.file, file)) return true;
    return false;
}

// Flow: skip a file that is already playing, get the back end, stop clashing items, list the new
// item, then open it as a looping wave or through startDevice.
std::string MediaList::start(const PlayRequest& request) {
    if (playing(request.path)) return {};
    std::string error;
    MediaDevices* devices = this->devices(error);
    if (!devices) return error;
    // Only one WAV and one MIDI file play at a time: a new one stops every listed item of its own
    // type, while other types may overlap.
    if (hasExtension(request.path, ".WAV"))
        stopWhere([](const MediaRec& item) { return hasExtension(item.file, ".WAV"); });
    else if (isMidi(request.path))
        stopWhere([](const MediaRec& item) { return isMidi(item.file); });

    const std::uint64_t number = add(request.path, request.mode).number;
    // Events are handled while a file loads: a script may stop the new item meanwhile.
    if (request.mode == PlayMode::Loop && hasExtension(request.path, ".WAV")) {
        const bool looping = devices->loopWave(request.path);
        const Item item = findNumber(number);
        // The script stopped the item while the wave was loading, so a loop that did start is
        // silenced again and no error is reported.
        if (item == items_.end()) {
            if (looping) devices->stopLoopingWave();
            return {};
        }
        if (looping) {
            item->kind = MediaKind::LoopingWave;
            return {};
        }
        // The item never played, so it is erased directly: stopItem would have nothing to stop.
        items_.erase(item);
        ++changes_;
        return mediaErrorTextWithoutFirstWord(MediaError::CannotPlayFile);
    }
    try {
        return startDevice(number, request, *devices);
    } catch (const std::exception&) {
        // The item goes as if its device had failed; the script goes on.
        if (const Item item = findNumber(number); item != items_.end()) stopItem(item);
        return {};
    }
}

// Opens the file and attaches the device to the item of that number, unless the item was stopped
// meanwhile.
std::string MediaList::startDevice(std::uint64_t number, const PlayRequest& request,
                                   MediaDevices& devices) {
    int error = MediaError::None;
    const int device = devices.open(request.path, error);
    const Item item = findNumber(number);
    if (item == items_.end()) {
        // A device opened for an item that has since gone is closed at once, so it does not play
        // unlisted.
        if (device != 0) devices.close(device);
        return {};
    }
    item->device = device;
    // A zero device means the open failed: stopItem takes the item out, and its zero device is
    // neither stopped nor closed.
    if (device == 0) {
        stopItem(item);
        return mediaErrorTextWithoutFirstWord(error);
    }
    // MP3 files are never asked: their cover pictures are no video.
    if (!hasExtension(request.path, ".MP3")) item->hasVideo = devices.hasVideo(item->device);
    // placeVideo is consulted only once the device reports video, with the natural size it gives.
    if (item->hasVideo && request.placeVideo) {
        const VideoPlacement place = request.placeVideo(devices.naturalSize(item->device));
        devices.showVideo(item->device, place.window, place.x, place.y, place.width, place.height);
    }
    devices.play(item->device, 0, -1);
    return {};
}

std::uint64_t MediaList::addCartoon(std::string path, PlayMode mode, std::function<void()> stop) {
    MediaRec& added = add(path, mode);
    added.kind = MediaKind::Cartoon;
    added.hasVideo = true;
    added.stopCartoon = std::move(stop);
    return added.number;
}

void MediaList::cartoonEnded(std::uint64_t cartoon) {
    if (const Item item = findNumber(cartoon); item != items_.end()) stopItem(item);
}

// loaded_ may still be null for items that never reached a device; cartoons are stopped through
// their own function without the back end.
void MediaList::stopItem(Item item) {
    // The item leaves the list first: what stopping it sets off finds it gone.
    MediaRec stopped = std::move(*item);
    items_.erase(item);
    ++changes_;
    switch (stopped.kind) {
    case MediaKind::LoopingWave:
        if (loaded_) loaded_->stopLoopingWave();
        break;
    case MediaKind::Device:
        if (loaded_ && stopped.device != 0) {
            loaded_->stop(stopped.device);
            loaded_->close(stopped.device);
        }
        break;
    case MediaKind::Cartoon:
        if (stopped.stopCartoon) stopped.stopCartoon();
        break;
    }
}

void MediaList::stopWhere(const std::function<bool(const MediaRec&)>& matches) {
    for (Item item = items_.begin(); item != items_.end();) {
        // The next position is taken first, because stopItem erases the current one.
        const Item next = std::next(item);
        if (matches(*item)) stopItem(item);
        item = next;
    }
}

// Cartoons are always listed with video, so "VIDEO" stops them and "SOUND" leaves them.
void MediaList::stop(std::string_view what) {
    if (what.empty())
        stopAll();
    else if (equalsIgnoreCase(what, "SOUND"))
        stopWhere([](const MediaRec& item) { return !item.hasVideo; });
    else if (equalsIgnoreCase(what, "VIDEO"))
        stopWhere([](const MediaRec& item) { return item.hasVideo; });
    else if (const Item item = find(what); item != items_.end())
        stopItem(item);
}

// Each stopItem removes exactly one item, so the loop always takes the current head until the list
// is empty.
void MediaList::stopAll() {
    while (!items_.empty())
        stopItem(items_.begin());
}

void MediaList::deviceEnded(int device, MediaEnd end) {
    // Aborted notices are ignored; the item is either already stopped or is being stopped
    // elsewhere.
    if (end == MediaEnd::Aborted) return;
    for (Item item = items_.begin(); item != items_.end(); ++item) {
        if (item->kind != MediaKind::Device || item->device != device) continue;
        // A looping device that finished normally is counted and played again; every other end
        // removes the item. Only the first item on that device is handled.
        if (end == MediaEnd::Finished && item->mode == PlayMode::Loop) {
            ++item->loopCount;
            loaded_->play(device, 0, -1);
        } else {
            stopItem(item);
        }
        return;
    }
}

} // namespace tomelet
