/*
 * Carries out the publication's sound, video, cartoon, tone, volume and command-string commands.
 * bindMediaCommands creates one MediaPlayback and registers command lambdas that each hold a
 * shared pointer to it. Commands locate their file through the publication path or the package and
 * pass it to the MediaList or the MciInterpreter. Both of those share one back end, fetched lazily
 * by devices(), which also applies the volume and routes end notices to both. Wait modes, tones
 * and command-string waits all go through waitWhile, which handles messages until the condition
 * clears or the run is interrupted.
 */
#include "services/media/MediaPlayback.h"

#include "engine/ActionEval.h"
#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/InputLock.h"
#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"
#include "services/media/CartoonFile.h"
#include "services/media/MediaErrors.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tomelet {
namespace {

// How long the speaker sounds for a tone, a buzz and the plain beep.
constexpr int ToneMilliseconds = 150;
constexpr int BuzzerFrequency = 100;
constexpr int BeepFrequency = 750;

// The desktop's event sounds for the system sounds a publication names.
const char* eventSoundOf(std::string_view name) {
    if (equalsIgnoreCase(name, "SystemAsterisk")) return "dialog-information";
    if (equalsIgnoreCase(name, "SystemExclamation")) return "dialog-warning";
    if (equalsIgnoreCase(name, "SystemStop")) return "dialog-error";
    if (equalsIgnoreCase(name, "SystemQuestion")) return "dialog-question";
    if (equalsIgnoreCase(name, "SystemDefault")) return "bell";
    // Unknown names give null, which makes systemSound fall back to the plain beep.
    return nullptr;
}

} // namespace

// Both the list and the command-string interpreter reach the back end through this->devices, so
// they share one loaded instance and one end handler. The interpreter's wait callback is turned
// into a waitWhile that runs until `done` answers true.
MediaPlayback::MediaPlayback(MediaCommandsHost host)
    : host_(std::move(host)), list_([this](std::string& error) { return devices(error); }),
      mci_([this](std::string& error) { return devices(error); },
           [this](const std::function<bool()>& done) { waitWhile([&] { return !done(); }); }) {}

// Items are stopped while the end handler is still installed, so notices caused by the stops still
// reach the list.
MediaPlayback::~MediaPlayback() {
    stopAll();
    // The back end outlives the publication: its notices have nobody to go to any more.
    if (!loaded_) return;
    loaded_->setEndHandler({});
}

MediaDevices* MediaPlayback::devices(std::string& error) {
    // Setup below runs only on the first successful load; a failed load leaves loaded_ null, so
    // the next command tries again.
    if (loaded_) return loaded_;
    loaded_ = host_.devices(error);
    if (!loaded_) return nullptr;
    // The stored volume is applied before anything plays, so a SetVolume issued before the first
    // sound still takes effect.
    loaded_->setOutputVolume(volume_.outputVolume());
    // Every notice goes to both receivers; the list acts only on devices held by its own items.
    loaded_->setEndHandler([this](int device, MediaEnd end) {
        list_.deviceEnded(device, end);
        mci_.deviceEnded(device, end);
    });
    return loaded_;
}

void MediaPlayback::stopAll() {
    list_.stopAll();
    mci_.closeAll();
}

void MediaPlayback::waitWhile(const std::function<bool()>& going) {
    Interpreter& interpreter = host_.interpreter;
    // A change of the interpreter's generation counter during the wait counts as an interruption,
    // just like the stop flag or the pump ending.
    const std::uint32_t generation = interpreter.generation();
    const auto interrupted = [&] {
        return interpreter.stopFlag() || interpreter.generation() != generation ||
               interpreter.pump().terminated();
    };
    // The lock lasts for the whole wait and holds input only while the interpreter's suspend count
    // is above zero.
    const InputLock lock(interpreter.host(), interpreter.suspendCount() > 0);
    // Waits in slices of at most one second and rechecks the same condition inside the pump, so a
    // change made by a handled event ends the wait at once.
    while (going() && !interrupted())
        interpreter.pump().waitUntil(MessagePump::Clock::now() + std::chrono::seconds(1),
                                     [&] { return !going() || interrupted(); });
}

std::string MediaPlayback::findFile(const std::string& name, bool literal) {
    if (name.empty()) return {};
    std::error_code error;
    // A literal name that does not resolve to a regular file still falls through to the package
    // lookup below.
    if (literal) {
        const std::string path = resolvePublicationPath(name);
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    const PackageResult<DiskFile> found = host_.package.extractor().GetFile(name, false);
    if (!found) return {};
    return resolvePublicationPath(found->path);
}

void MediaPlayback::start(CommandCall& call, const std::string& name, bool literal,
                          PlayRequest request) {
    // Cleared first, so a successful start leaves [LastError] empty.
    call.variables.SetLastError({});
    request.path = findFile(name, literal);
    if (request.path.empty()) {
        // A missing file reports "name|" followed by the publication's extract-error text, using
        // only the file-name part of the name.
        call.variables.SetLastError(std::string(extractFileName(name)) + "|" +
                                    host_.extractErrorText());
        return;
    }
    const std::string error = list_.start(request);
    if (!error.empty()) {
        call.variables.SetLastError(error);
        return;
    }
    // Waits as long as any item of that file name is listed, so the wait also ends when the item
    // fails, ends by itself or is stopped by StopMedia.
    if (request.mode == PlayMode::Wait) {
        const std::string path = request.path;
        waitWhile([&] { return list_.playing(path); });
    }
}

void MediaPlayback::playSound(CommandCall& call) {
    PlayRequest request;
    request.mode = playModeOf(call.arguments[2]);
    start(call, call.arguments[1], call.literal[0], std::move(request));
}

void MediaPlayback::playVideo(CommandCall& call) {
    const int x = integerArgument(call.arguments[1]);
    const int y = integerArgument(call.arguments[2]);
    const int width = integerArgument(call.arguments[3]);
    const int height = integerArgument(call.arguments[4]);
    PlayRequest request;
    request.mode = playModeOf(call.arguments[6]);
    // A width or height of -1 takes the video's natural size; an x or y of -1 centres it on the
    // page. For example, a page 640 wide with a 320-wide video gives x = originX + 320 - 160 =
    // originX + 160.
    request.placeVideo = [this, x, y, width, height](MediaSize natural) {
        const MediaPage page = host_.page();
        VideoPlacement place{.window = page.window,
                             .width = width == -1 ? natural.width : width,
                             .height = height == -1 ? natural.height : height};
        place.x = page.originX + (x == -1 ? page.width / 2 - place.width / 2 : x);
        place.y = page.originY + (y == -1 ? page.height / 2 - place.height / 2 : y);
        return place;
    };
    start(call, call.arguments[5], call.literal[4], std::move(request));
}

void MediaPlayback::playCartoon(CommandCall& call) {
    call.variables.SetLastError({});
    const std::string& name = call.arguments[5];
    // Any listed item of the same file name is stopped first, so a cartoon that is already running
    // restarts instead of being skipped.
    list_.stop(extractFileName(name));
    const std::string path = findFile(name, call.literal[4]);
    if (path.empty()) {
        call.variables.SetLastError(std::string(extractFileName(name)) + "|" +
                                    host_.extractErrorText());
        return;
    }
    // The whole file is read into memory, because loadCartoonFrames works from the bytes.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::string error;
    std::optional<std::vector<Bitmap>> frames = loadCartoonFrames(bytes, error);
    if (!frames) {
        call.variables.SetLastError(std::string(extractFileName(name)) + ": " + error);
        return;
    }
    const MediaPage page = host_.page();
    int x1 = integerArgument(call.arguments[1]);
    int y1 = integerArgument(call.arguments[2]);
    int x2 = integerArgument(call.arguments[3]);
    int y2 = integerArgument(call.arguments[4]);
    // Defaults for a page 640 wide and 480 high: half = 320, x1 = 160, y1 = 240, x2 = 480 and y2 =
    // 240, a path across the middle half of the page.
    const int half = page.width / 2;
    if (x1 == -1) x1 = half - half / 2;
    if (y1 == -1) y1 = page.height / 2;
    if (x2 == -1) x2 = x1 + half;
    if (y2 == -1) y2 = y1;
    const PlayMode mode = playModeOf(call.arguments[8]);
    CartoonRequest request{.frames = std::move(*frames),
                           .start = {page.originX + x1, page.originY + y1},
                           .end = {page.originX + x2, page.originY + y2},
                           .cycles = integerArgument(call.arguments[6]),
                           .delayMs = std::abs(integerArgument(call.arguments[7])),
                           .loop = mode == PlayMode::Loop};
    auto number = std::make_shared<std::uint64_t>(0);
    std::function<void()> stop =
        host_.startCartoon(std::move(request), [this, number] { list_.cartoonEnded(*number); });
    *number = list_.addCartoon(path, mode, std::move(stop));
    if (mode == PlayMode::Wait) waitWhile([&] { return list_.playing(path); });
}

void MediaPlayback::tone(int frequency) {
    std::string error;
    if (MediaDevices* devices = this->devices(error))
        devices->tone(std::abs(frequency), ToneMilliseconds);
    // The speaker holds the script for the tone's length, so that tones in a row make a tune.
    const auto end = MessagePump::Clock::now() + std::chrono::milliseconds(ToneMilliseconds);
    // The wait also runs when no back end is loaded, so tones in a script keep their timing.
    waitWhile([&] { return MessagePump::Clock::now() < end; });
}

void MediaPlayback::systemSound(std::string_view name) {
    std::string error;
    MediaDevices* devices = this->devices(error);
    const char* sound = eventSoundOf(name);
    // Falls back to the beep when the back end is missing, the name is unknown, or the desktop
    // sound fails to play.
    if (devices && sound && devices->eventSound(sound)) return;
    tone(BeepFrequency);
}

// MCIResult and MCIResponse are set on every call; [LastError] is cleared when the code is None.
void MediaPlayback::mciCommand(CommandCall& call) {
    const MciResult result = mci_.execute(call.arguments[1]);
    call.variables.SetVariable("MCIResult", std::to_string(result.code));
    call.variables.SetVariable("MCIResponse", result.response);
    call.variables.SetLastError(result.code == MediaError::None ? std::string()
                                                                : mediaErrorText(result.code));
}

// Each lambda holds `self`, so the playback lives as long as the registry keeps its commands.
void MediaPlayback::bind(CommandRegistry& registry, const std::shared_ptr<MediaPlayback>& self) {
    registry.bind(CommandId::PlaySoundFile, [self](CommandCall& call) { self->playSound(call); });
    registry.bind(CommandId::PlayVideoFile, [self](CommandCall& call) { self->playVideo(call); });
    // PlayCartoonFile stays unbound when the host gives no way to draw cartoons.
    if (host_.startCartoon)
        registry.bind(CommandId::PlayCartoonFile,
                      [self](CommandCall& call) { self->playCartoon(call); });
    registry.bind(CommandId::StopMedia,
                  [self](CommandCall& call) { self->list_.stop(call.arguments[1]); });
    registry.bind(CommandId::MCICommand, [self](CommandCall& call) { self->mciCommand(call); });
    registry.bind(CommandId::PlayTone,
                  [self](CommandCall& call) { self->tone(integerArgument(call.arguments[1])); });
    registry.bind(CommandId::SoundBuzzer, [self](CommandCall&) { self->tone(BuzzerFrequency); });
    registry.bind(CommandId::SystemSound,
                  [self](CommandCall& call) { self->systemSound(call.arguments[1]); });
    registry.bind(CommandId::GetVolume, [self](CommandCall& call) {
        call.variables.SetVariable(call.arguments[2],
                                   std::to_string(self->volume_.level(call.arguments[1])));
    });
    registry.bind(CommandId::SetVolume, [self](CommandCall& call) {
        self->volume_.setLevel(call.arguments[1], integerArgument(call.arguments[2]));
        // Without a loaded back end, only the stored level changes; devices() applies it when the
        // back end loads.
        if (self->loaded_) self->loaded_->setOutputVolume(self->volume_.outputVolume());
    });
}

// The shared pointer is passed to bind, so the command lambdas keep the object alive.
std::shared_ptr<MediaPlayback> bindMediaCommands(CommandRegistry& registry,
                                                 MediaCommandsHost host) {
    auto playback = std::make_shared<MediaPlayback>(std::move(host));
    playback->bind(registry, playback);
    return playback;
}

} // namespace tomelet
