/*
 * Plays a sound or video file inside a page through a media device made in createPlayer and
 * released in destroyPlayer. The file is opened by pageShown, or again when the script or a
 * variable in the file name changes, and is closed before the device goes. The device's video
 * widget sits in paintBox_, which layOut sizes by the paint mode above an optional strip of three
 * push buttons and a track bar; buildStrip creates these as child objects. While playing,
 * positionTimer_ copies the device position into the slider or, without one, into the object's
 * variable. Play, pause, stop and the end of playback keep open_ and playing_ in step and refresh
 * the buttons through updateButtons.
 */
#include "objects/media/TTomeletMediaPlayer.h"

#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "objects/buttons/TTomeletPushBtn.h"
#include "objects/core/ObjectFactory.h"
#include "objects/core/ObjectFileName.h"
#include "objects/core/PlayerText.h"
#include "objects/inputs/TTomeletTrackBar.h"
#include "objects/media/MediaDeviceLoader.h"
#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QResizeEvent>

namespace tomelet {
namespace {

// Interval of the position timer, so the shown position is refreshed ten times a second while
// playing.
constexpr int PositionMilliseconds = 100;
// Buttons and slider parts without a picture of the publication's.
constexpr int PlainButtonSize = 20;
constexpr int PlainSliderPart = 20;
constexpr int PlainSliderWidth = 100;

// The size of a picture the publication embeds under `name`; none without one.
std::optional<QSize> embeddedPictureSize(Package& package, const char* name) {
    PackageResult<std::string> bytes = package.reader().ReadEntryToMemory(name);
    // A missing entry gives no size, and so does data Qt cannot decode as an image.
    if (!bytes) return std::nullopt;
    const QImage image = QImage::fromData(QByteArray::fromStdString(bytes.value()));
    if (image.isNull()) return std::nullopt;
    return image.size();
}

// Parts of the strip are drawn without a border line; callers fill in the position, size and class
// keys.
ObjectDefinition partDefinition(ObjectType type, std::string name) {
    ObjectDefinition definition;
    definition.type = type;
    definition.name = std::move(name);
    definition.lineWidth = 0;
    return definition;
}

} // namespace

TTomeletMediaPlayer::TTomeletMediaPlayer(QWidget* parent, ObjectEnvironment& environment)
    : PageLivedPlayer(parent, ObjectType::MediaPlayer, environment, MadeWhen::PageEntered),
      paintBox_(new QWidget(this)) {
    // With the event filter, enters, leaves and mouse releases over the video area reach
    // eventFilter.
    paintBox_->installEventFilter(this);
    paintBox_->setMouseTracking(true);
    positionTimer_.setInterval(PositionMilliseconds);
    // showPosition runs only while the timer runs, and the timer is started only by play.
    QObject::connect(&positionTimer_, &QTimer::timeout, [this] { showPosition(); });
}

TTomeletMediaPlayer::~TTomeletMediaPlayer() {
    positionTimer_.stop();
    // The device's video widget lies in the paint box: the device goes first.
    device_.reset();
}

void TTomeletMediaPlayer::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::FileName:
        fileName_ = value;
        return;
    case PublicationKey::LoopPlayback:
        loop_ = readBooleanValue(value);
        return;
    case PublicationKey::ShowControls:
        showControls_ = readBooleanValue(value);
        return;
    case PublicationKey::PictureStyle:
        // Only an integer from 0 to pAuto is taken; an unreadable or out-of-range value keeps the
        // previous mode.
        if (const std::optional<std::int32_t> number = readIntegerValue(value);
            number && *number >= 0 && *number <= int(TPicturePaintModes::pAuto))
            paintMode_ = TPicturePaintModes(*number);
        return;
    case PublicationKey::Action:
        clickAction_ = value;
        // The hand cursor over the video area shows only when a click action is set, which
        // eventFilter runs on release.
        paintBox_->setCursor(value.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        return;
    case PublicationKey::PlayAction:
        playAction_ = value;
        return;
    case PublicationKey::DoneAction:
        doneAction_ = value;
        return;
    case PublicationKey::CancelAction:
        cancelAction_ = value;
        return;
    default:
        PageLivedPlayer::applyClassKey(key, value);
    }
}

// ---- the player's life with its page ----

void TTomeletMediaPlayer::ObjInit() {
    PageLivedPlayer::ObjInit();
    // The slider is its own object, so it gets ObjInit too, but only if the strip exists at this
    // point.
    if (trackBar_) trackBar_->ObjInit();
}

void TTomeletMediaPlayer::createPlayer() {
    std::string error;
    // The device may fail to be made, leaving device_ empty and the reason in error;
    // setPlayerError stores it so openFile can report it.
    device_ = createMediaDevice(paintBox_, *this, error);
    setPlayerError(std::move(error));
    // The strip is built even without a device. Without a strip no slider holds the position, so
    // the variable starts at "0".
    if (showControls_)
        buildStrip();
    else if (!varName().empty())
        environment().variables().SetVariable(varName(), "0");
    layOut();
}

// Without a device, opening tells why nothing plays.
void TTomeletMediaPlayer::pageShown() {
    if (!open_) openFile();
}

void TTomeletMediaPlayer::destroyPlayer() {
    // closeFile still needs the device to close it, so it runs before the device is released.
    closeFile();
    positionTimer_.stop();
    device_.reset();
    destroyStrip();
    // The variable returns to "0" once the page is left.
    if (!varName().empty()) environment().variables().SetVariable(varName(), "0");
}

// ---- the control strip ----

void TTomeletMediaPlayer::setShowControls(bool shown) {
    if (shown == showControls_) return;
    showControls_ = shown;
    // Without a device only the flag changes; createPlayer builds the strip on the next page
    // entry.
    if (!device_) return;
    if (shown)
        buildStrip();
    else
        destroyStrip();
    layOut();
}

void TTomeletMediaPlayer::buildStrip() {
    if (trackBar_) return;
    Package& package = environment().package();
    // One extra row is added to the strip height at the end when the object has a border.
    const int border = look().borderWidth() > 0 ? 1 : 0;
    int left = look().borderWidth();
    int tallest = 0;
    // Each call places one button right after the previous one and tracks the tallest for the
    // strip height.
    const auto button = [&](const char* image, std::string name) {
        ObjectDefinition definition = partDefinition(ObjectType::PushButton, std::move(name));
        definition.fillPattern = ObjectLook::HollowFill;
        definition.classKeys.push_back({PublicationKey::BevelWidth, "0"});
        QSize size(PlainButtonSize, PlainButtonSize);
        if (const std::optional<QSize> strip = embeddedPictureSize(package, image)) {
            definition.classKeys.push_back({PublicationKey::ImageStyle, "1"});
            definition.classKeys.push_back({PublicationKey::LibraryImage, image});
            // The picture is taken as three equal parts side by side, so a button is a third of
            // its width: a 60×20 picture gives a 20×20 button.
            size = QSize(strip->width() / 3, strip->height());
        }
        definition.left = left;
        definition.width = size.width();
        definition.height = size.height();
        left += size.width();
        tallest = std::max(tallest, size.height());
        auto* created =
            static_cast<TTomeletPushBtn*>(createObject(*this, definition, environment(), {}));
        // Buttons start disabled; updateButtons enables them from the device mode.
        created->setEnabledState(false);
        created->show();
        return created;
    };
    playButton_ = button("MediaPlayerPlayBtn.png", "PlayBtn");
    pauseButton_ = button("MediaPlayerPauseBtn.png", "PauseBtn");
    stopButton_ = button("MediaPlayerStopBtn.png", "StopBtn");
    playButton_->setClickHandler([this] { playWithAction(); });
    pauseButton_->setClickHandler([this] { pauseOrContinue(); });
    stopButton_->setClickHandler([this] { stopWithAction(); });

    // The strip is 6 pixels taller than the tallest button.
    int height = tallest + 6;
    ObjectDefinition slider = partDefinition(ObjectType::TrackBar, "TrackBar");
    slider.fillColour = look().fillColour;
    int thumb = PlainSliderPart;
    int track = PlainSliderPart;
    sliderWidth_ = PlainSliderWidth;
    if (const std::optional<QSize> image = embeddedPictureSize(package, "MediaPlayerThumb.png")) {
        slider.classKeys.push_back({PublicationKey::ThumbImage, "MediaPlayerThumb.png"});
        // Four pixels of room are added around the thumb and track pictures and taken off again
        // for the slider's own height.
        thumb = image->height() + 4;
    }
    if (const std::optional<QSize> image = embeddedPictureSize(package, "MediaPlayerTrack.png")) {
        slider.classKeys.push_back({PublicationKey::TrackImage, "MediaPlayerTrack.png"});
        track = image->height() + 4;
        sliderWidth_ = image->width();
    }
    if (!varName().empty()) slider.classKeys.push_back({PublicationKey::VariableName, varName()});
    // Example: a thumb picture 16 high gives 20, a track picture 10 high gives 14, so the slider
    // is 16 high and the strip at least 20; with 20-pixel buttons the strip is 26 plus the border
    // row.
    const int sliderPart = std::max(thumb, track);
    height = std::max(height, sliderPart);
    // The slider starts 4 pixels after the last button.
    slider.left = left + 4;
    slider.height = sliderPart - 4;
    slider.width = sliderWidth_;
    trackBar_ = static_cast<TTomeletTrackBar*>(createObject(*this, slider, environment(), {}));
    trackBar_->setEnabledState(false);
    trackBar_->setOnChange([this] { sliderMoved(); });
    trackBar_->show();
    stripHeight_ = height + border;
    updateButtons();
}

void TTomeletMediaPlayer::destroyStrip() {
    // The parts are deleted and their pointers cleared, so updateButtons, layOut and stripHeight
    // all see no strip afterwards.
    delete playButton_;
    delete pauseButton_;
    delete stopButton_;
    delete trackBar_;
    playButton_ = pauseButton_ = stopButton_ = nullptr;
    trackBar_ = nullptr;
    stripHeight_ = 0;
}

int TTomeletMediaPlayer::stripHeight() const {
    // The stored height counts only while a slider exists.
    return trackBar_ ? stripHeight_ : 0;
}

// ---- placing the video and the strip ----

void TTomeletMediaPlayer::resizeEvent(QResizeEvent* event) {
    PageLivedPlayer::resizeEvent(event);
    layOut();
}

void TTomeletMediaPlayer::layOut() {
    const int border = look().borderWidth();
    const QRect client = rect().adjusted(border, border, -border, -border);
    // The panel is the area inside the border with the strip taken off its bottom.
    const QRect panel = client.adjusted(0, 0, 0, -stripHeight());
    QRect box = panel;
    // Without a video picture the paint box fills the panel. pStretchAspect fits the natural size
    // into the panel, pStretch fills the panel, and any other mode shows the natural size; the box
    // is then centred in the panel.
    if (showsVideo_ && device_) {
        const QSize natural = device_->naturalSize();
        if (paintMode_ == TPicturePaintModes::pStretchAspect && !natural.isEmpty())
            box.setSize(fittedSize(natural, panel.size()));
        else if (paintMode_ != TPicturePaintModes::pStretch && !natural.isEmpty())
            box.setSize(natural);
        box.moveCenter(panel.center());
    }
    paintBox_->setGeometry(box);
    // The video widget always covers the whole paint box.
    if (device_) device_->videoWidget()->setGeometry(paintBox_->rect());
    if (!trackBar_) return;
    // Vertical middle of the strip, which starts one row below the panel: with panel bottom 199
    // and a strip 27 high the centre is 213.
    const int centre = panel.bottom() + 1 + stripHeight_ / 2;
    for (TTomeletObj* part :
         {static_cast<TTomeletObj*>(playButton_), static_cast<TTomeletObj*>(pauseButton_),
          static_cast<TTomeletObj*>(stopButton_)})
        part->move(part->x(), centre - part->height() / 2);
    // The slider keeps its width unless less room is left before the right edge, less 4, and never
    // goes below 0: with client right 299 and slider x 70 there are 226 pixels, so a width of 100
    // stays.
    const int sliderWidth =
        std::max(0, std::min(sliderWidth_, client.right() + 1 - trackBar_->x() - 4));
    trackBar_->setGeometry(trackBar_->x(), centre - trackBar_->height() / 2, sliderWidth,
                           trackBar_->height());
}

// ---- the file ----

bool TTomeletMediaPlayer::setScriptFileName(const std::string& fileName) {
    fileName_ = fileName;
    // The name is always stored; it is opened at once only while the player shows, otherwise
    // pageShown opens it later.
    if (playerShowing()) openFile();
    return true;
}

void TTomeletMediaPlayer::refreshByScript() {
    if (device_) openFile();
}

void TTomeletMediaPlayer::closeFile() {
    // A closed file is left alone, so openFile can always close first.
    if (!open_) return;
    positionTimer_.stop();
    if (device_) {
        device_->close();
        // The video widget stays hidden until a file with a picture is opened.
        device_->videoWidget()->hide();
    }
    open_ = false;
    playing_ = false;
    showsVideo_ = false;
    updateButtons();
}

void TTomeletMediaPlayer::openFile() {
    closeFile();
    if (!device_) {
        // Without a device, opening reports why the device could not be made, if a reason was
        // stored.
        if (!playerError().empty()) environment().variables().SetLastError(playerError());
        return;
    }
    // With no file name nothing opens; the new layout lets the paint box fill the panel because
    // showsVideo_ was cleared by closeFile.
    if (fileName_.empty()) {
        layOut();
        update();
        return;
    }
    // The wait cursor is restored below; nothing between returns early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The slider is hidden while the file opens and shown again afterwards.
    if (trackBar_) trackBar_->hide();
    VariableStore& variables = environment().variables();
    const std::string name = resolveObjectFileName(variables, fileName_);
    // An embedded file plays from a copy on disk.
    std::optional<DiskFile> found;
    // An empty resolved name skips extraction, leaving found empty.
    if (!name.empty())
        if (PackageResult<DiskFile> file = environment().package().extractor().GetFile(name, false))
            found = std::move(file).value();
    QString failure;
    if (found) {
        if (device_->open(QString::fromStdString(resolvePublicationPath(found->path)), failure)) {
            open_ = true;
            // A file without a picture, or with an empty natural size, keeps the video widget
            // hidden.
            showsVideo_ = device_->hasVideo() && !device_->naturalSize().isEmpty();
            device_->videoWidget()->setVisible(showsVideo_);
        }
    }
    layOut();
    update();
    if (trackBar_) {
        trackBar_->show();
        trackBar_->setEnabledState(open_);
    }
    QApplication::restoreOverrideCursor();
    if (open_) {
        if (trackBar_) {
            // The maximum is at least 1, so a file of length 0 still gives a valid range.
            trackBar_->setMaximum(int(std::max<qint64>(1, device_->length())));
            trackBar_->setValue(int(device_->position()));
        } else if (!varName().empty()) {
            variables.SetVariable(varName(), std::to_string(device_->position()));
        }
        // A successful open clears the last error.
        variables.SetLastError("");
    } else if (!found) {
        if (!name.empty()) variables.SetLastError(GetMessageText(MessageId::FileNotFound));
    } else {
        variables.SetLastError(fromQString(failure));
    }
    updateButtons();
}

qint64 TTomeletMediaPlayer::mediaLength() const {
    // Without an open file or a device the length is 0.
    return open_ && device_ ? device_->length() : 0;
}

// ---- playing ----

void TTomeletMediaPlayer::play() {
    // Without an open file nothing plays and the timer stays off.
    if (!open_) return;
    playing_ = true;
    device_->play();
    positionTimer_.start();
    updateButtons();
}

void TTomeletMediaPlayer::playWithAction() {
    play();
    // PlayAction runs after play, whether or not a file was open.
    RunObjectAction(playAction_, MediaPlayerSource::Play, 0);
}

void TTomeletMediaPlayer::pauseOrContinue() {
    if (!open_) return;
    // The device mode decides, not playing_; in any other mode only the buttons are refreshed.
    if (device_->mode() == MediaPlayerMode::Playing) {
        device_->pause();
        positionTimer_.stop();
        playing_ = false;
    } else if (device_->mode() == MediaPlayerMode::Paused) {
        play();
    }
    updateButtons();
}

void TTomeletMediaPlayer::stopAndRewind() {
    if (!open_) return;
    positionTimer_.stop();
    device_->stop();
    // After stopping, the position returns to 0 and the slider or variable shows 0.
    device_->setPosition(0);
    if (trackBar_)
        trackBar_->setValue(0);
    else if (!varName().empty())
        environment().variables().SetVariable(varName(), "0");
    playing_ = false;
    updateButtons();
}

void TTomeletMediaPlayer::stopWithAction() {
    stopAndRewind();
    // CancelAction runs after the stop in every state.
    RunObjectAction(cancelAction_, MediaPlayerSource::Cancel, 0);
}

void TTomeletMediaPlayer::playbackEnded() {
    if (!open_) return;
    // Looping plays again from the start and runs no DoneAction.
    if (loop_) {
        device_->setPosition(0);
        play();
        return;
    }
    stopAndRewind();
    RunObjectAction(doneAction_, ObjectSource::PlaybackDone, 0);
}

void TTomeletMediaPlayer::playbackFailed(const QString& error) {
    // The file stays open after a failure; only playing stops, and the device's error becomes the
    // last error.
    positionTimer_.stop();
    playing_ = false;
    updateButtons();
    environment().variables().SetLastError(fromQString(error));
}

// The buttons follow what a player's own transport would allow.
void TTomeletMediaPlayer::updateButtons() {
    if (!playButton_) return;
    // Example: paused enables all three buttons; an open, stopped file enables only play; with no
    // file all three are disabled.
    const MediaPlayerMode mode = open_ && device_ ? device_->mode() : MediaPlayerMode::NotOpen;
    playButton_->setEnabledState(open_ && mode != MediaPlayerMode::Playing);
    pauseButton_->setEnabledState(mode == MediaPlayerMode::Playing ||
                                  mode == MediaPlayerMode::Paused);
    stopButton_->setEnabledState(mode == MediaPlayerMode::Playing ||
                                 mode == MediaPlayerMode::Paused);
}

// ---- the position ----

void TTomeletMediaPlayer::showPosition() {
    // The position goes to the slider, or to the variable when there is no slider.
    if (!playing_ || !device_) return;
    const qint64 position = device_->position();
    if (trackBar_)
        trackBar_->setValue(int(position));
    else if (!varName().empty())
        environment().variables().SetVariable(varName(), std::to_string(position));
}

void TTomeletMediaPlayer::seekTo(qint64 position) {
    // Seeking happens only on an open file that is not playing, so slider and variable changes
    // leave a playing device alone.
    if (open_ && !playing_ && device_) device_->setPosition(position);
}

void TTomeletMediaPlayer::sliderMoved() {
    seekTo(trackBar_->Value());
    // The variable follows the slider value.
    if (!varName().empty())
        environment().variables().SetVariable(varName(), std::to_string(trackBar_->Value()));
}

void TTomeletMediaPlayer::ObjVarChanged(std::string_view bracketName,
                                        std::optional<std::string_view> value) {
    PageLivedPlayer::ObjVarChanged(bracketName, value);
    // A change to a variable used in the file name reopens the file while the player shows, and
    // nothing else is done.
    if (fileNameUses(fileName_, bracketName)) {
        if (playerShowing()) openFile();
        return;
    }
    // Otherwise only the object's own variable counts, and only while an open file is not playing.
    if (!open_ || playing_ || varName().empty()) return;
    // The name is compared in bracket form, ignoring case: "Pos" becomes "[Pos]" and "[Pos]" stays
    // as it is.
    const std::string bracketed = varName().front() == '[' ? varName() : "[" + varName() + "]";
    if (!equalsIgnoreCase(bracketName, bracketed)) return;
    if (trackBar_) {
        // The slider takes the new value first, and the seek then uses the slider's reading of it.
        trackBar_->ObjVarChanged(bracketName, value);
        seekTo(trackBar_->Value());
        return;
    }
    // Without a value the variable is expanded from the store; integerArgument reads the text as
    // the position.
    const std::string text =
        value ? std::string(*value) : environment().variables().ExpandVariables(bracketed);
    seekTo(integerArgument(text));
}

// ---- the mouse over the video ----

bool TTomeletMediaPlayer::eventFilter(QObject* watched, QEvent* event) {
    // Events of every other watched object go straight to the base class.
    if (watched != paintBox_ && (!device_ || watched != device_->videoWidget()))
        return PageLivedPlayer::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        // insideVideo_ keeps an enter or leave from being counted twice, and hoverSuppressed can
        // hold the event back. This class's own mouseEntered and mouseLeft do nothing, so the
        // hover reaches PageLivedPlayer only from here.
        if (!insideVideo_ && !hoverSuppressed(true)) {
            insideVideo_ = true;
            PageLivedPlayer::mouseEntered();
        }
        break;
    case QEvent::Leave:
        if (insideVideo_ && !hoverSuppressed(true)) {
            insideVideo_ = false;
            PageLivedPlayer::mouseLeft();
        }
        break;
    case QEvent::MouseButtonRelease:
        // A click runs only when an action is set and the object is enabled.
        if (!clickAction_.empty() && EnabledState())
            RunObjectAction(clickAction_, ObjectSource::Click, 0);
        break;
    default:
        break;
    }
    // Events are never consumed here; the base class decides.
    return PageLivedPlayer::eventFilter(watched, event);
}

} // namespace tomelet
