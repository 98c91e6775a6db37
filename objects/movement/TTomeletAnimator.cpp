/*
 * Shows a decoded GIF on a page and drives it through a GifPlayback. The playback's first callback
 * repaints the picture area, and its second runs the done action. Frames are decoded by load only
 * while the page shows and the object is visible. unload drops them when the page is left or the
 * object hides. Publication keys set the file, the sizing and the playback settings. A left click
 * released inside the object runs its click action.
 */
#include "objects/movement/TTomeletAnimator.h"

#include "objects/core/ObjectFileName.h"
#include "objects/painting/ObjectFramePainter.h"
#include "package/imagecache/ImageCache.h"
#include "platform/CodePage.h"
#include "platform/qt/QtCursors.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

namespace tomelet {

TTomeletAnimator::TTomeletAnimator(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletObj(parent, ObjectType::Animator, environment),
      playback_(
          guiObjectClock(), [this] { update(pictureArea()); },
          [this] { RunObjectAction(doneAction_, ObjectSource::PlaybackDone, 0); }) {}

void TTomeletAnimator::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::FileName:
        setImageFile(value);
        return;
    case PublicationKey::AutoSize:
        setAutoSizing(readBooleanValue(value));
        return;
    case PublicationKey::AutoStart:
        setAutoStart(readBooleanValue(value));
        return;
    case PublicationKey::AutoRewind:
        setAutoRewind(readBooleanValue(value));
        return;
    case PublicationKey::LoopTimes:
        // A value that does not read as an integer leaves the count as it was.
        if (const auto loops = readIntegerValue(value)) setLoopCount(*loops);
        return;
    case PublicationKey::Action:
        setClickAction(value);
        return;
    case PublicationKey::DoneAction:
        doneAction_ = value;
        return;
    default:
        // Keys the animator does not handle go to the base object.
        TTomeletObj::applyClassKey(key, value);
    }
}

void TTomeletAnimator::setImageFile(std::string file) {
    // The same name does nothing, so a repeated key does not decode the picture again.
    if (file == imageFile_) return;
    imageFile_ = std::move(file);
    load();
}

bool TTomeletAnimator::setScriptFileName(const std::string& file) {
    setImageFile(file);
    // Always accepted; a file that cannot be read leaves the object without frames.
    return true;
}

void TTomeletAnimator::setAutoSizing(bool autoSizing) {
    autoSizing_ = autoSizing;
    applyAutoSize();
}

void TTomeletAnimator::setAutoRewind(bool autoRewind) {
    autoRewind_ = autoRewind;
    playback_.setRewindsAtEnd(autoRewind);
}

void TTomeletAnimator::setLoopCount(int loops) {
    // A negative count plays as endlessly as 0 does.
    loopCount_ = std::max(0, loops);
}

void TTomeletAnimator::setClickAction(std::string script) {
    clickAction_ = std::move(script);
    // The hot-spot cursor shows only while there is a click action to run.
    setCursor(QtCursors::instance().cursor(clickAction_.empty() ? CursorSlot::Application
                                                                : CursorSlot::HotSpot));
}

void TTomeletAnimator::play(int loops) {
    setLoopCount(loops);
    // The clamped count is passed on, so play(-1) plays endlessly and leaves LoopCount at 0.
    playback_.play(loopCount_);
}

void TTomeletAnimator::stop() {
    // With autoRewind_ true, stopping returns to the first frame; with false, it pauses.
    playback_.stop(autoRewind_);
}

void TTomeletAnimator::load() {
    // Done in every case, so an object that is hidden or whose page is not shown ends up with no
    // frames.
    playback_.unload();
    frames_ = {};
    if (showing_ && VisibleState()) {
        // Bracketed variables in the name are resolved on each load, which is how ObjVarChanged
        // picks up a new value.
        const std::string file = resolveObjectFileName(environment().variables(), imageFile_);
        if (const std::optional<std::string> bytes = environment().images().ReadPictureBytes(file))
            frames_ = decodeAnimationFrames(*bytes, file);
        // Also called when reading fails, with the empty delays of the empty frames.
        playback_.load(frames_.delaysMilliseconds);
        applyAutoSize();
        // Plays with the current loop count if the playback still reports playing, or if AutoStart
        // is set.
        if (playback_.playing() || autoStart_) playback_.play(loopCount_);
    }
    // Repaints in every case, so dropped frames also clear the picture.
    update();
}

void TTomeletAnimator::unload() {
    playback_.unload();
    frames_ = {};
    update();
}

QSize TTomeletAnimator::autoSize() const {
    // The border counts on both sides: a lineWidth of 2 with a 100x50 picture gives 104x54.
    const int border = 2 * look().lineWidth;
    return frames_.size() + QSize(border, border);
}

void TTomeletAnimator::applyAutoSize() {
    // Without frames the object keeps its size.
    if (autoSizing_ && !frames_.empty()) resize(autoSize());
}

void TTomeletAnimator::setLook(const ObjectLook& look) {
    TTomeletObj::setLook(look);
    applyAutoSize();
}

void TTomeletAnimator::placeAt(const QRect& geometry) {
    // A size of its own wins over any other size asked for.
    if (autoSizing_ && !frames_.empty())
        TTomeletObj::placeAt(QRect(geometry.topLeft(), autoSize()));
    else
        TTomeletObj::placeAt(geometry);
}

void TTomeletAnimator::setVisible(bool visible) {
    // Read before the base changes it, so that only a real change loads or unloads.
    const bool wasVisible = !isHidden();
    TTomeletObj::setVisible(visible);
    // Off its page the object loads nothing; ObjPageEnter loads once the page shows.
    if (visible == wasVisible || !showing_) return;
    if (visible)
        load();
    else
        unload();
}

void TTomeletAnimator::ObjPageEnter() {
    showing_ = true;
    // With no file there is nothing to load, but showing_ is still set, so a file named later
    // loads at once.
    if (!imageFile_.empty()) load();
}

void TTomeletAnimator::ObjPageLeave() {
    // Frames are dropped on leaving, so a page that is not shown holds no decoded images.
    unload();
    showing_ = false;
}

void TTomeletAnimator::ObjRepaint(const std::optional<QRect>& area) {
    TTomeletObj::ObjRepaint(area);
    // Only a full repaint can start playback; repaints of a partial area leave it alone.
    if (area) return;
    if (VisibleState() && (playback_.playing() || autoStart_)) playback_.play(loopCount_);
}

void TTomeletAnimator::ObjVarChanged(std::string_view bracketName,
                                     std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    // Any variable whose bracket name appears in the file name, matched without case, reloads the
    // picture.
    if (containsIgnoreCase(imageFile_, bracketName)) load();
}

QRect TTomeletAnimator::pictureArea() const {
    const int border = look().lineWidth;
    // For example, a lineWidth of 1 on a 50x50 object gives the area from (1,1) to (48,48).
    return rect().adjusted(border, border, -border, -border);
}

void TTomeletAnimator::paintContent(QPainter& painter) {
    // Nothing is filled: the page shows wherever the picture is transparent or does not reach.
    ObjectLook border = look();
    border.fillPattern = ObjectLook::HollowFill;
    paintObjectFrame(painter, rect(), border, -mapTo(window(), QPoint(0, 0)), false);
    if (frames_.empty()) return;
    const QRect area = pictureArea();
    painter.save();
    // Clipped to the area, so a picture larger than the object is cut at the border.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawImage(area.topLeft(), frames_.images[std::size_t(playback_.frame())]);
    painter.restore();
}

void TTomeletAnimator::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
}

void TTomeletAnimator::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a left press on this object.
    if (event->button() != Qt::LeftButton || !pressed_) return;
    // Cleared before the script runs, so the next click needs a fresh press.
    pressed_ = false;
    // A release outside the object cancels the click.
    if (rect().contains(event->position().toPoint()))
        RunObjectAction(clickAction_, ObjectSource::Click, 0);
}

} // namespace tomelet
