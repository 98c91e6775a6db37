/*
 * Draws a track and a thumb, each from a picture file or, when there is none, as a Windows-style
 * button, and maps the thumb's position to an integer value between the minimum and maximum kept
 * in geometry_. Class keys and setters store the range, sizes, pictures and orientation, and each
 * one repaints. TrackBarGeometry turns that state and the widget size into rectangles, and turns
 * positions back into values. A click off the thumb steps the value by one. A drag writes the
 * variable and may run the changing action at each new value, then reports changed once on release
 * if the value moved. ObjVarChanged reads the variable back outside drags without running any
 * action.
 */
#include "objects/inputs/TTomeletTrackBar.h"

#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "objects/core/ObjectFileName.h"
#include "objects/painting/DisabledVeil.h"
#include "pages/ColourNames.h"
#include "platform/CodePage.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtCursors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <limits>
#include <qdrawutil.h>

namespace tomelet {
namespace {

// A range never turns over: the end not being set moves to stay one beyond.
int beyond(int end, int step) {
    // Widens the sum to 64 bits, so that a maximum int plus 1 clamps to the maximum instead of
    // overflowing.
    const std::int64_t moved = std::int64_t{end} + step;
    return int(std::clamp<std::int64_t>(moved, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

} // namespace

TTomeletTrackBar::TTomeletTrackBar(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletObj(parent, ObjectType::TrackBar, environment), thumbPicture_(environment.images()),
      trackPicture_(environment.images()) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setCursor(QtCursors::instance().cursor(CursorSlot::HotSpot));
}

void TTomeletTrackBar::applyClassKey(PublicationKey key, const std::string& value) {
    // The value is read once for all keys; numeric keys ignore a value that does not read.
    const std::optional<std::int32_t> number = readIntegerValue(value);
    switch (key) {
    case PublicationKey::Minimum:
        if (number) {
            // A minimum above the maximum pushes the maximum one beyond it, so minimum 10 with
            // maximum 5 gives 10..11. The value is clamped directly rather than through setValue,
            // so applying keys reports no change.
            storeRange(*number, Maximum() < *number ? beyond(*number, 1) : Maximum());
            value_ = std::clamp(value_, Minimum(), Maximum());
        }
        return;
    case PublicationKey::Maximum:
        if (number) {
            // This mirrors the minimum case: maximum 3 with minimum 5 gives 2..3.
            storeRange(*number < Minimum() ? beyond(*number, -1) : Minimum(), *number);
            value_ = std::clamp(value_, Minimum(), Maximum());
        }
        return;
    case PublicationKey::Align:
        // Only 0 and 1 are taken as orientations; other numbers are ignored.
        if (number && (*number == 0 || *number == 1))
            setOrientation(static_cast<TTrackBarOrientation>(*number));
        return;
    case PublicationKey::InitialState:
        // Kept until ObjInit, which clamps it into the range known at that point.
        if (number) initialValue_ = *number;
        return;
    case PublicationKey::ThumbSize:
        if (number) setThumbSize(*number);
        return;
    case PublicationKey::TrackSize:
        if (number) setTrackSize(*number);
        return;
    case PublicationKey::ThumbImage:
        setThumbImageFile(value);
        return;
    case PublicationKey::TrackImage:
        setTrackImageFile(value);
        return;
    case PublicationKey::ThumbTransparentColour:
        if (number) setThumbTransColor(*number);
        return;
    case PublicationKey::TrackTransparentColour:
        if (number) setTrackTransColor(*number);
        return;
    case PublicationKey::Action:
        changeAction_ = value;
        return;
    case PublicationKey::ChangingAction:
        changingAction_ = value;
        return;
    default:
        TTomeletObj::applyClassKey(key, value);
    }
}

void TTomeletTrackBar::setTrackSize(int size) {
    geometry_.track = QSize(size, size);
    update();
}

void TTomeletTrackBar::setThumbSize(int size) {
    geometry_.thumb = QSize(size, size);
    update();
}

// Loads the picture once through a temporary holder, with an empty size requested, to learn its
// size.
QSize TTomeletTrackBar::pictureSize(const std::string& file, Colour transparentColour) const {
    HeldPicture probe(environment().images());
    return probe
        .hold({resolveObjectFileName(environment().variables(), file), {}, transparentColour})
        .size();
}

// Releasing the held picture makes painting load the new file. The thumb then takes the picture's
// size, replacing any earlier ThumbSize, while a file that gives an empty size keeps the size set
// before.
void TTomeletTrackBar::setThumbImageFile(std::string file) {
    thumbImageFile_ = std::move(file);
    thumbPicture_.release();
    if (!thumbImageFile_.empty()) {
        const QSize size = pictureSize(thumbImageFile_, thumbTransparentColour_);
        if (!size.isEmpty()) geometry_.thumb = size;
    }
    update();
}

// Same as the thumb: a picture that gives a size replaces the earlier TrackSize.
void TTomeletTrackBar::setTrackImageFile(std::string file) {
    trackImageFile_ = std::move(file);
    trackPicture_.release();
    if (!trackImageFile_.empty()) {
        const QSize size = pictureSize(trackImageFile_, trackTransparentColour_);
        if (!size.isEmpty()) geometry_.track = size;
    }
    update();
}

void TTomeletTrackBar::setThumbTransColor(Colour colour) {
    thumbTransparentColour_ = colour;
    update();
}

void TTomeletTrackBar::setTrackTransColor(Colour colour) {
    trackTransparentColour_ = colour;
    update();
}

void TTomeletTrackBar::setOrientation(TTrackBarOrientation orientation) {
    geometry_.orientation = orientation;
    update();
}

// Stores the range as given; its callers move one end with beyond() so the minimum stays below the
// maximum.
void TTomeletTrackBar::storeRange(int minimum, int maximum) {
    geometry_.minimum = minimum;
    geometry_.maximum = maximum;
    update();
}

void TTomeletTrackBar::setMinimum(int minimum) {
    storeRange(minimum, Maximum() < minimum ? beyond(minimum, 1) : Maximum());
    // The value may lie outside now: setting it again brings it in and tells of the change.
    setValue(value_);
}

void TTomeletTrackBar::setMaximum(int maximum) {
    storeRange(maximum < Minimum() ? beyond(maximum, -1) : Minimum(), maximum);
    setValue(value_);
}

// Clamps into the range and returns early if the result equals the current value. During a drag
// the new value is stored but neither repainted nor reported; mouseReleaseEvent reports it.
void TTomeletTrackBar::setValue(int value) {
    value = std::clamp(value, Minimum(), Maximum());
    if (value == value_) return;
    value_ = value;
    if (dragging_) return;
    update();
    changed();
}

void TTomeletTrackBar::setEnabledState(bool enabled) {
    TTomeletObj::setEnabledState(enabled);
    // A script that disables the bar in the middle of a drag ends the drag: no release comes.
    if (!enabled) dragging_ = false;
}

void TTomeletTrackBar::writeVariable() {
    if (!varName().empty())
        environment().variables().SetVariable(varName(), std::to_string(value_));
}

// A handler in onChange_ replaces both the variable write and the change action.
void TTomeletTrackBar::changed() {
    if (onChange_) {
        onChange_();
        return;
    }
    writeVariable();
    if (!environment().objectEventsSuppressed())
        RunObjectAction(changeAction_, ObjectSource::ValueChanged, 0);
}

// Writes the variable at every step of a drag, even when the changing action does not run.
void TTomeletTrackBar::changing() {
    writeVariable();
    if (environment().objectEventsSuppressed() || changingAction_.empty() || changingActionRunning_)
        return;
    // The script runs inside the drag, and further steps of the drag may come while it waits:
    // they move the thumb but do not start it again.
    const QPointer<TTomeletTrackBar> alive(this);
    changingActionRunning_ = true;
    environment().runObjectScript(changingAction_, ObjectRunFlag::RefusesPageChange,
                                  ObjectSource::ValueChanging, int(ObjType()), name());
    // The script may delete this object; the QPointer shows whether the flag may still be reset.
    if (alive) changingActionRunning_ = false;
}

// The initial state is clamped into the range and written to the variable without running the
// change action; initial 150 with range 0..100 gives 100.
void TTomeletTrackBar::ObjInit() {
    TTomeletObj::ObjInit();
    value_ = std::clamp(initialValue_, Minimum(), Maximum());
    writeVariable();
}

void TTomeletTrackBar::ObjVarChanged(std::string_view bracketName,
                                     std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    // During a drag the thumb writes the variable, so its echo is not read back.
    if (dragging_ || varName().empty() || !equalsIgnoreCase(bracketName, varName())) return;
    const std::string text =
        value ? std::string(*value) : environment().variables().ExpandVariables(varName());
    // Text that does not read as an integer keeps the value. A read value is clamped and shown
    // without writing the variable or running an action.
    const std::optional<std::int32_t> read = readIntegerArgument(text);
    if (!read) return;
    const int shown = std::clamp(*read, Minimum(), Maximum());
    if (shown == value_) return;
    value_ = shown;
    update();
}

// Pictures are released when the page is left; paintPart holds them again when it next draws.
void TTomeletTrackBar::ObjPageLeave() {
    thumbPicture_.release();
    trackPicture_.release();
}

// The stored geometry does not hold the widget size, so it is filled in on each call and the
// rectangles follow resizes.
TrackBarGeometry TTomeletTrackBar::currentGeometry() const {
    TrackBarGeometry current = geometry_;
    current.size = size();
    return current;
}

QRect TTomeletTrackBar::trackRect() const {
    return currentGeometry().trackRect();
}

QRect TTomeletTrackBar::thumbRect() const {
    return currentGeometry().thumbRect(value_);
}

// Draws the picture held at the area's size when the file gives one, otherwise a button in the
// fill colour, sunken for the track and raised for the thumb. In both cases a disabled bar is
// covered with a veil.
void TTomeletTrackBar::paintPart(QPainter& painter, const QRect& area, HeldPicture& held,
                                 const std::string& file, Colour transparentColour, bool sunken) {
    if (area.isEmpty()) return;
    const QImage* picture = nullptr;
    if (!file.empty()) {
        const QImage& image = held.hold({resolveObjectFileName(environment().variables(), file),
                                         {area.width(), area.height()},
                                         transparentColour});
        if (!image.isNull()) picture = &image;
    }
    if (picture) {
        painter.drawImage(area, *picture);
        if (!isEnabled()) layDisabledVeil(painter, area, *picture);
        return;
    }
    const QBrush fill(toQColor(rgbColour(look().fillColour)));
    qDrawWinButton(&painter, area, palette(), sunken, &fill);
    if (!isEnabled()) layDisabledVeil(painter, area);
}

// The track is drawn first so that the thumb lies over it.
void TTomeletTrackBar::paintContent(QPainter& painter) {
    const TrackBarGeometry current = currentGeometry();
    paintPart(painter, current.trackRect(), trackPicture_, trackImageFile_, trackTransparentColour_,
              true);
    paintPart(painter, current.thumbRect(value_), thumbPicture_, thumbImageFile_,
              thumbTransparentColour_, false);
}

// Only the left button acts. The value at the press is kept, so a drag that ends at the same value
// reports nothing on release.
void TTomeletTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    valueAtPress_ = value_;
    const QPoint at = event->position().toPoint();
    const QRect thumb = thumbRect();
    if (thumb.contains(at)) {
        dragging_ = true;
        // The pointer's offset inside the thumb stops the thumb from jumping to the pointer when
        // the drag starts.
        grabOffset_ = geometry_.vertical() ? at.y() - thumb.top() : at.x() - thumb.left();
        return;
    }
    // One step towards the pointer; a larger value lies right, or up on a vertical bar.
    const bool towardsLarger = geometry_.vertical() ? at.y() < thumb.top() : at.x() > thumb.left();
    // setValue clamps, so a step past either end leaves the value as it is.
    setValue(beyond(value_, towardsLarger ? 1 : -1));
}

void TTomeletTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint at = event->position().toPoint();
    // The thumb's leading edge is the pointer minus the grab offset, and the geometry turns that
    // edge into a value.
    const int edge = (geometry_.vertical() ? at.y() : at.x()) - grabOffset_;
    const int value = currentGeometry().valueAtThumbEdge(edge);
    if (value == value_) return;
    value_ = value;
    update();
    changing();
}

// Only a drag is reported here; a click step was already reported by setValue when the button was
// pressed.
void TTomeletTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool dragged = dragging_;
    dragging_ = false;
    if (dragged && value_ != valueAtPress_) changed();
}

// A disabled bar shows no hover.
void TTomeletTrackBar::mouseEntered() {
    if (EnabledState()) TTomeletObj::mouseEntered();
}

void TTomeletTrackBar::mouseLeft() {
    if (EnabledState()) TTomeletObj::mouseLeft();
}

} // namespace tomelet
