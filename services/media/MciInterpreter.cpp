/*
 * Runs media command strings against a MediaDevices back end. Each command is split into words,
 * and the first word picks a handler. Open files are kept by name, without regard to case, with
 * flags for playing and stopped that the handlers and deviceEnded keep up to date. The back end is
 * fetched on the first open and kept from then on. Each result holds an error code and an optional
 * text answer.
 */
#include "services/media/MciInterpreter.h"

#include "services/media/MediaErrors.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace tomelet {
namespace {

// Blanks separate words. A double quote starts a word that runs to the next quote, blanks
// included, and the quotes are dropped. For example, `open "my file.wav" alias a` gives open, my
// file.wav, alias, a. A quote that is never closed takes the rest of the text, and "" gives an
// empty word.
std::vector<std::string> splitWords(std::string_view command) {
    std::vector<std::string> words;
    std::size_t at = 0;
    const auto blank = [&](std::size_t i) {
        return std::isspace(static_cast<unsigned char>(command[i])) != 0;
    };
    while (at < command.size()) {
        if (blank(at)) {
            ++at;
            continue;
        }
        std::string word;
        if (command[at] == '"') {
            const std::size_t end = command.find('"', at + 1);
            // When no closing quote is found, the length npos takes everything after the opening
            // quote.
            word = command.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
            at = end == std::string_view::npos ? command.size() : end + 1;
        } else {
            while (at < command.size() && !blank(at))
                word += command[at++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// The whole word must be a decimal number of zero or more. "12ms", "-5", an empty word and a value
// too big for 64 bits all give none.
std::optional<std::int64_t> readTime(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

bool isWord(std::string_view word, std::string_view expected) {
    return equalsIgnoreCase(word, expected);
}

// The flags every command takes; the rest are the command's own.
bool isCommonFlag(std::string_view word) {
    return isWord(word, "wait") || isWord(word, "notify") || isWord(word, "test");
}

// Device types that are no file: the player has none of them.
bool isDeviceTypeOnly(std::string_view element) {
    for (const char* type :
         {"cdaudio", "sequencer", "waveaudio", "avivideo", "mpegvideo", "videodisc", "vcr",
          "overlay", "digitalvideo", "scanner", "dat", "mmmovie", "other", "new"})
        if (isWord(element, type)) return true;
    return false;
}

MciResult fails(int code) {
    return {code, {}};
}

} // namespace

// Any devices still open are stopped and closed through the back end.
MciInterpreter::~MciInterpreter() {
    closeAll();
}

MciResult MciInterpreter::execute(std::string_view command) {
    const Words words = splitWords(command);
    if (words.empty()) return fails(MediaError::MissingCommandString);
    const std::string& verb = words[0];
    for (const char* known : {"open", "play", "pause", "resume", "stop", "seek", "close", "status",
                              "set", "capability"}) {
        if (!isWord(verb, known)) continue;
        // Every known verb needs a second word, the device name, before anything else is checked.
        if (words.size() < 2) return fails(MediaError::MissingDeviceName);
        if (isWord(verb, "open")) return open(words);
        // "close all" is handled before the lookup, because "all" is not an open name.
        if (isWord(verb, "close") && isWord(words[1], "all")) {
            closeAll();
            return {};
        }
        const auto found = open_.find(words[1]);
        if (found == open_.end()) return fails(MediaError::InvalidDeviceName);
        OpenDevice& device = found->second;
        if (isWord(verb, "play")) return play(device, words);
        if (isWord(verb, "status")) return status(device, words);
        if (isWord(verb, "seek")) return seek(device, words);
        // "set" uses no device, but the name must still be open.
        if (isWord(verb, "set")) return set(words);
        if (isWord(verb, "capability")) return capability(device, words);
        // pause, stop, resume and close accept only the common flags.
        for (std::size_t i = 2; i < words.size(); ++i)
            if (!isCommonFlag(words[i])) return fails(MediaError::UnrecognizedKeyword);
        if (isWord(verb, "close")) {
            close(words[1]);
        } else if (isWord(verb, "pause") || isWord(verb, "stop")) {
            // A stop only pauses the back end, so the position is kept; it differs from pause only
            // in the stopped flag that "status mode" reports.
            loaded_->pause(device.device);
            device.playing = false;
            device.stopped = isWord(verb, "stop");
        } else if (!device.playing) {
            loaded_->play(device.device, -1, -1);
            device.playing = true;
            device.stopped = false;
        }
        return {};
    }
    return fails(MediaError::UnrecognizedCommand);
}

MciResult MciInterpreter::open(const Words& words) {
    std::string element = words[1];
    std::string alias;
    for (std::size_t i = 2; i < words.size(); ++i) {
        // "alias" and "type" each take the next word, and the type's value is ignored. A trailing
        // "alias" with nothing after it falls through and is refused as a keyword.
        if ((isWord(words[i], "alias") || isWord(words[i], "type")) && i + 1 < words.size()) {
            if (isWord(words[i], "alias")) alias = words[i + 1];
            ++i;
        } else if (!isCommonFlag(words[i]) && !isWord(words[i], "shareable")) {
            return fails(MediaError::UnrecognizedKeyword);
        }
    }
    // "waveaudio!sound.wav" names the device type before the file.
    if (const std::size_t bang = element.find('!'); bang != std::string::npos)
        element.erase(0, bang + 1);
    if (isDeviceTypeOnly(element)) return fails(MediaError::UnsupportedFunction);
    // Without an alias, the file name (after any type prefix is stripped) becomes the device's
    // name.
    const std::string name = alias.empty() ? element : alias;
    if (open_.contains(name)) return fails(MediaError::DuplicateAlias);
    std::string unavailable;
    // The back end is fetched once. If that fails, every open reports Hardware.
    if (!loaded_) loaded_ = devices_(unavailable);
    if (!loaded_) return fails(MediaError::Hardware);
    int error = MediaError::None;
    const int device = loaded_->open(element, error);
    // Device 0 means the open failed, and the back end has set `error`.
    if (device == 0) return fails(error);
    // Events are handled while a file opens: another script may have taken the name meanwhile.
    if (open_.contains(name)) {
        loaded_->close(device);
        return fails(MediaError::DuplicateAlias);
    }
    open_[name] = OpenDevice{.device = device};
    // The answer is the new device number as text.
    return {MediaError::None, std::to_string(device)};
}

MciResult MciInterpreter::play(OpenDevice& open, const Words& words) {
    std::int64_t from = -1;
    std::int64_t to = -1;
    bool wait = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (isWord(words[i], "from") || isWord(words[i], "to")) {
            if (i + 1 >= words.size()) return fails(MediaError::MissingParameter);
            const std::optional<std::int64_t> value = readTime(words[i + 1]);
            if (!value) return fails(MediaError::BadInteger);
            // Each time must not exceed the file's length. "from" and "to" may come in either
            // order, and a later one overrides an earlier one.
            if (*value > loaded_->lengthMs(open.device)) return fails(MediaError::OutOfRange);
            (isWord(words[i], "from") ? from : to) = *value;
            ++i;
        } else if (isWord(words[i], "wait")) {
            wait = true;
        } else if (!isCommonFlag(words[i])) {
            return fails(MediaError::UnrecognizedKeyword);
        }
    }
    // A reversed range is refused only when both ends are given: "from 500 to 200" gives
    // OutOfRange.
    if (from >= 0 && to >= 0 && to < from) return fails(MediaError::OutOfRange);
    loaded_->play(open.device, from, to);
    open.playing = true;
    open.stopped = false;
    if (wait) {
        const int device = open.device;
        // The wait ends once this device's entry stops playing (as deviceEnded, stop or seek set
        // it) or once no entry holds the device any more.
        wait_([this, device] {
            for (const auto& [name, entry] : open_)
                if (entry.device == device) return !entry.playing;
            return true;
        });
    }
    return {};
}

MciResult MciInterpreter::status(OpenDevice& open, const Words& words) {
    std::string item;
    for (std::size_t i = 2; i < words.size(); ++i)
        if (!isCommonFlag(words[i])) item += (item.empty() ? "" : " ") + lower(words[i]);
    if (item.empty()) return fails(MediaError::MissingParameter);
    if (item == "length") return {0, std::to_string(loaded_->lengthMs(open.device))};
    if (item == "position") return {0, std::to_string(loaded_->positionMs(open.device))};
    if (item == "ready" || item == "media present")
        return {0, loaded_->mode(open.device) == MediaMode::NotReady ? "false" : "true"};
    if (item == "time format") return {0, "milliseconds"};
    if (item == "mode") {
        // A back end that is not ready wins; otherwise the interpreter's own flags decide between
        // playing, stopped and paused.
        if (loaded_->mode(open.device) == MediaMode::NotReady) return {0, "not ready"};
        if (open.playing) return {0, "playing"};
        return {0, open.stopped ? "stopped" : "paused"};
    }
    return fails(MediaError::UnrecognizedKeyword);
}

MciResult MciInterpreter::seek(OpenDevice& open, const Words& words) {
    std::optional<std::int64_t> target;
    for (std::size_t i = 2; i < words.size(); ++i) {
        // For "to start" and "to end", only the "to" is skipped here; the next pass handles
        // "start" or "end".
        if (isWord(words[i], "to") && i + 1 < words.size() &&
            (isWord(words[i + 1], "start") || isWord(words[i + 1], "end"))) {
            continue;
        } else if (isWord(words[i], "to") && i + 1 < words.size()) {
            target = readTime(words[i + 1]);
            if (!target) return fails(MediaError::BadInteger);
            if (*target > loaded_->lengthMs(open.device)) return fails(MediaError::OutOfRange);
            ++i;
        } else if (isWord(words[i], "to") || isWord(words[i], "from")) {
            return fails(MediaError::MissingParameter);
        } else if (isWord(words[i], "start")) {
            target = 0;
        } else if (isWord(words[i], "end")) {
            target = loaded_->lengthMs(open.device);
        } else if (!isCommonFlag(words[i])) {
            return fails(MediaError::UnrecognizedKeyword);
        }
    }
    if (!target) return fails(MediaError::MissingParameter);
    // The device is paused before the seek and then reported as stopped; a later target word
    // overrides an earlier one.
    loaded_->pause(open.device);
    loaded_->seek(open.device, *target);
    open.playing = false;
    open.stopped = true;
    return {};
}

MciResult MciInterpreter::set(const Words& words) {
    std::string setting;
    for (std::size_t i = 2; i < words.size(); ++i)
        if (!isCommonFlag(words[i])) setting += (setting.empty() ? "" : " ") + lower(words[i]);
    if (setting.empty()) return fails(MediaError::MissingParameter);
    if (setting.starts_with("time format ")) {
        // 12 is the length of "time format ". Only milliseconds is accepted, because times are
        // always milliseconds; any other format gives BadTimeFormat, and any other setting gives
        // UnsupportedFunction.
        const std::string format = setting.substr(12);
        return format == "milliseconds" || format == "ms" ? MciResult{}
                                                          : fails(MediaError::BadTimeFormat);
    }
    return fails(MediaError::UnsupportedFunction);
}

MciResult MciInterpreter::capability(OpenDevice& open, const Words& words) {
    std::string item;
    for (std::size_t i = 2; i < words.size(); ++i)
        if (!isCommonFlag(words[i])) item += (item.empty() ? "" : " ") + lower(words[i]);
    // "can play" and "has audio" are always true, and record, eject and save are always false;
    // only video is asked of the back end.
    if (item == "can play" || item == "has audio") return {0, "true"};
    if (item == "has video") return {0, loaded_->hasVideo(open.device) ? "true" : "false"};
    if (item == "can record" || item == "can eject" || item == "can save") return {0, "false"};
    if (item.empty()) return fails(MediaError::MissingParameter);
    return fails(MediaError::UnrecognizedKeyword);
}

void MciInterpreter::close(const std::string& name) {
    const auto found = open_.find(name);
    if (found == open_.end()) return;
    const int device = found->second.device;
    // The entry is removed before the back end stops and closes the device. An unknown name does
    // nothing.
    open_.erase(found);
    loaded_->stop(device);
    loaded_->close(device);
}

void MciInterpreter::closeAll() {
    // Closes the first entry again and again, because close erases it and a loop over the map
    // would lose its place.
    while (!open_.empty())
        close(open_.begin()->first);
}

void MciInterpreter::deviceEnded(int device, MediaEnd end) {
    // Aborted ends change nothing. A finished or failed end marks each entry that holds the device
    // as stopped, which lets a "play wait" end and "status mode" answer stopped.
    if (end == MediaEnd::Aborted) return;
    for (auto& [name, open] : open_) {
        if (open.device != device) continue;
        open.playing = false;
        open.stopped = true;
    }
}

} // namespace tomelet
