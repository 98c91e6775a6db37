/*
 * Implements a picture object that takes its settings from publication keys and scripts, examines
 * its file lazily through the image cache, and paints it either on itself or through a child
 * scroll box. Setters change a field only when the value differs and then repaint; a new file name
 * goes through reexamine, which drops the examined facts, the held decoded picture and the pan.
 * While the scroll box exists, paintContent draws nothing and the box's surface calls paintSurface
 * and the pointer methods instead. Without it, a mouse drag moves pan_ within limits taken at the
 * press.
 */
#include "objects/pictures/TTomeletPicture.h"

#include "objects/core/ObjectFileName.h"
#include "objects/painting/ObjectFramePainter.h"
#include "objects/pictures/PicturePainter.h"
#include "objects/pictures/TTomeletPictureBox.h"
#include "objects/pictures/TTomeletScrollBox.h"
#include "pages/ColourNames.h"
#include "platform/CodePage.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtCursors.h"

#include <QMouseEvent>
#include <algorithm>

namespace tomelet {

TTomeletPicture::TTomeletPicture(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletObj(parent, ObjectType::Picture, environment), held_(environment.images()) {}

TTomeletPicture::~TTomeletPicture() = default;

void TTomeletPicture::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    // The base class may call setLook while reading keys; the flag makes those calls keep the look
    // as given.
    applyingDefinition_ = true;
    TTomeletObj::applyDefinition(definition, origin);
    applyingDefinition_ = false;
    // Applied once every key has been read, because pannable depends on the mouse pan key, the
    // scroll bar key and the paint mode together.
    setLook(look());
}

void TTomeletPicture::applyClassKey(PublicationKey key, const std::string& value) {
    // Read once for all keys; it is empty when the value is not an integer, and the numeric cases
    // then ignore the key.
    const std::optional<std::int32_t> number = readIntegerValue(value);
    switch (key) {
    case PublicationKey::FileName:
        setImageFile(value);
        return;
    case PublicationKey::Action:
        clickAction_ = value;
        updateCursor();
        return;
    case PublicationKey::RightClickAction:
        rightClickAction_ = value;
        return;
    case PublicationKey::ScrollBar:
        setScrollBars(readBooleanValue(value));
        return;
    case PublicationKey::PictureStyle:
        // Numbers outside the seven modes are ignored and the mode stays as it was.
        if (number && *number >= 0 && *number <= int(TPicturePaintModes::pAuto))
            setPaintMode(TPicturePaintModes(*number));
        return;
    case PublicationKey::PictureTransparentColour:
        if (number) setTransColor(*number);
        return;
    case PublicationKey::PictureMousePan:
        setMouseScrollable(readBooleanValue(value));
        return;
    case PublicationKey::PictureZoomFactor:
        if (number) setZoomFactor(*number);
        return;
    case PublicationKey::Centered:
        setCentered(readBooleanValue(value));
        return;
    case PublicationKey::Opacity:
        if (number) setOpacity(*number);
        return;
    case PublicationKey::Resample:
        setResampleMode(readBooleanValue(value));
        return;
    default:
        // Keys this class does not handle go to the base object.
        TTomeletObj::applyClassKey(key, value);
    }
}

void TTomeletPicture::setImageFile(std::string file) {
    if (file == imageFile_) return;
    imageFile_ = std::move(file);
    reexamine();
}

void TTomeletPicture::setPaintMode(TPicturePaintModes mode) {
    if (mode == paintMode_) return;
    paintMode_ = mode;
    // The mode decides whether scroll bars apply, so pannable, the look and the scroll box's
    // existence may all change with it.
    setLook(look());
    updateScrollBox();
    update();
}

void TTomeletPicture::setZoomFactor(std::int32_t percent) {
    const int zoom = zoomFactorFrom(percent);
    if (zoom == zoomFactor_) return;
    const int previous = zoomFactor_;
    zoomFactor_ = zoom;
    // The box is laid out for the new size first, so its range already allows the rescaled
    // position. Scaling keeps the same point of the picture in view: from 100 to 200 percent,
    // position (50, 30) becomes (100, 60); previous is at least 10, so the division is never by
    // zero.
    if (scrollBox_) {
        const QPoint position = scrollBox_->scrollPosition();
        layoutScrollBox();
        const auto scaled = [&](int value) { return int(std::int64_t(value) * zoom / previous); };
        scrollBox_->setScrollPosition({scaled(position.x()), scaled(position.y())});
    }
    // A smaller zoom can shrink the pan limits below the current pan.
    clampPan();
    update();
}

void TTomeletPicture::setCentered(bool centered) {
    if (centered == centered_) return;
    centered_ = centered;
    update();
}

void TTomeletPicture::setTransColor(Colour colour) {
    if (colour == transparentColour_) return;
    transparentColour_ = colour;
    update();
}

void TTomeletPicture::setOpacity(int opacity) {
    opacity = std::clamp(opacity, 1, 255);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void TTomeletPicture::setResampleMode(bool smooth) {
    if (smooth == resample_) return;
    resample_ = smooth;
    update();
    // The surface is a widget of its own and needs its own repaint to pick up the new smoothing.
    if (scrollBox_) scrollBox_->surface().update();
}

void TTomeletPicture::setScrollBars(bool scrollBars) {
    if (scrollBars == scrollBars_) return;
    scrollBars_ = scrollBars;
    setLook(look());
    updateScrollBox();
    update();
}

void TTomeletPicture::setMouseScrollable(bool scrollable) {
    if (scrollable == mouseScrollable_) return;
    mouseScrollable_ = scrollable;
    setLook(look());
    updateCursor();
}

void TTomeletPicture::setLook(const ObjectLook& look) {
    ObjectLook kept = look;
    // Only a hollow fill is replaced by a solid one; other fill patterns stay, while transparency
    // is turned off.
    if (pannable() && !applyingDefinition_) {
        if (kept.fillPattern == ObjectLook::HollowFill) kept.fillPattern = ObjectLook::SolidFill;
        kept.transparent = false;
    }
    TTomeletObj::setLook(kept);
    // The box takes its background colour from the look, so it is laid out again.
    if (scrollBox_) layoutScrollBox();
}

bool TTomeletPicture::setScriptFileName(const std::string& file) {
    setImageFile(file);
    // Every name is accepted; a file that cannot be read shows up as a picture that does not
    // exist.
    return true;
}

void TTomeletPicture::refreshByScript() {
    reexamine();
}

void TTomeletPicture::focusByScript() {
    if (scrollBox_ && isVisible() && scrollBox_->focusPolicy() != Qt::NoFocus)
        scrollBox_->setFocus(Qt::OtherFocusReason);
}

const PictureFileInfo& TTomeletPicture::examined() const {
    // Filled on first use and kept until reexamine; the field is mutable so const getters such as
    // ImageWidth can fill it.
    if (examined_) return *examined_;
    PictureFileInfo info;
    info.resolvedName = resolveObjectFileName(environment().variables(), imageFile_);
    if (const std::optional<PictureSize> size = environment().images().ImageInfo(info.resolvedName);
        size && size->width > 0 && size->height > 0) {
        info.exists = true;
        info.hasAlpha = size->hasTransparency;
        info.size = QSize(size->width, size->height);
    }
    // A missing file is remembered too, so the cache is not asked again at every paint until the
    // name or its variables change.
    examined_ = std::move(info);
    return *examined_;
}

void TTomeletPicture::reexamine() {
    examined_.reset();
    held_.release();
    // A new picture may have another size, so the old pan could lie outside its limits.
    pan_ = QPoint();
    if (scrollBox_) layoutScrollBox();
    update();
}

void TTomeletPicture::ObjInit() {
    TTomeletObj::ObjInit();
    updateScrollBoxFocus();
}

void TTomeletPicture::ObjLayout() {
    TTomeletObj::ObjLayout();
    updateScrollBoxFocus();
}

void TTomeletPicture::ObjVarChanged(std::string_view bracketName,
                                    std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    // Only a variable that the file name uses makes it be examined again.
    if (fileNameUses(imageFile_, bracketName)) reexamine();
}

void TTomeletPicture::ObjPageEnter() {
    showing_ = true;
    // Variables may have changed while the page was away.
    if (examined_ && imageFile_.find('[') != std::string::npos &&
        resolveObjectFileName(environment().variables(), imageFile_) != examined_->resolvedName)
        reexamine();
}

void TTomeletPicture::ObjRepaint(const std::optional<QRect>& area) {
    TTomeletObj::ObjRepaint(area);
    // A partial repaint does not count as the page being shown; only a full one marks it showing
    // and may create the scroll box.
    if (area) return;
    showing_ = true;
    updateScrollBox();
}

void TTomeletPicture::ObjPageLeave() {
    showing_ = false;
    updateScrollBox();
    // The decoded picture is let go while the page is away, so the cache may evict it.
    held_.release();
}

void TTomeletPicture::updateScrollBox() {
    const bool wanted = showing_ && scrollBarsActive();
    // Nothing to do when the box's existence already matches what is wanted.
    if (wanted == (scrollBox_ != nullptr)) return;
    if (!wanted) {
        // Deleted once the event that let the page go has returned: that event may have come
        // from the box itself.
        scrollBox_->hide();
        scrollBox_->deleteLater();
        scrollBox_ = nullptr;
        return;
    }
    scrollBox_ = new TTomeletScrollBox(*this);
    scrollBox_->show();
    layoutScrollBox();
    // A new box starts scrolled to the top-left.
    scrollBox_->setScrollPosition(QPoint());
    // Focus policy and cursor are set on the box itself, so they are applied once it exists.
    updateScrollBoxFocus();
    updateCursor();
}

void TTomeletPicture::layoutScrollBox() {
    // The box covers the area inside the border.
    scrollBox_->setGeometry(drawingArea());
    scrollBox_->setColour(toQColor(rgbColour(look().fillColour)));
    scrollBox_->setPictureSize(zoomedPictureSize());
    scrollBox_->surface().update();
}

void TTomeletPicture::updateScrollBoxFocus() {
    if (!scrollBox_) return;
    // The box takes keyboard focus only when the object is in the visible area and the environment
    // shows the marquee.
    const bool takesFocus = InVisibleArea() && environment().showMarquee();
    scrollBox_->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
}

void TTomeletPicture::updateCursor() {
    const QCursor cursor =
        mouseScrollable_
            ? QCursor(Qt::SizeAllCursor)
            : QtCursors::instance().cursor(clickAction_.empty() ? CursorSlot::Application
                                                                : CursorSlot::HotSpot);
    setCursor(cursor);
    if (!scrollBox_) return;
    // The scroll bars keep the normal cursor.
    scrollBox_->setCursor(QtCursors::instance().cursor(CursorSlot::Application));
    scrollBox_->surface().setCursor(cursor);
}

QRect TTomeletPicture::drawingArea() const {
    // The border is capped at the object's larger side; a border over half the smaller side leaves
    // an empty area, in which nothing is drawn.
    const int border = std::min(look().lineWidth, std::max(width(), height()));
    return rect().adjusted(border, border, -border, -border);
}

QSize TTomeletPicture::zoomedPictureSize() const {
    return zoomedSize(examined().size, zoomFactor_);
}

ShownSize TTomeletPicture::decodingSize(QSize shown) const {
    const QSize own = examined().size;
    // A picture keyed by a colour is keyed at its own size: shrinking first would blend the
    // key colour into its neighbours and leave a fringe.
    if (transparentColour_ != RegionColour::None ||
        (shown.width() >= own.width() && shown.height() >= own.height()))
        return {};
    // Decoded at the shown size when either side is smaller than its own: an 800x600 picture drawn
    // at 400x300 is decoded at 400x300, while drawn at 1600x1200 it is decoded at its own size.
    return {shown.width(), shown.height()};
}

void TTomeletPicture::paintContent(QPainter& painter) {
    // The scroll box's surface draws the picture, through paintSurface.
    if (scrollBox_) return;
    const PictureFileInfo& file = examined();
    if (!file.exists) return;
    const QRect area = drawingArea();
    const PictureLayout layout{paintMode_, file.size, zoomFactor_, centered_, pan_};
    const PicturePlacement placement = placePicture(layout, area);
    if (placement.target.isEmpty()) return;
    // The request asks for the size of the placed target, so the cache decodes a shrunken picture
    // no larger than it is drawn.
    const PictureRequest request{file.resolvedName, decodingSize(placement.target.size()),
                                 transparentColour_, false};
    drawPlacedPicture(painter, held_.hold(request), placement, area, {opacity_, resample_});
    // Drawn for a page that does not show (a snapshot): nothing stays held for it.
    if (!showing_) held_.release();
}

void TTomeletPicture::paintSurface(QPainter& painter, const QWidget& surface,
                                   const QRect& exposed) {
    ObjectLook fill = look();
    fill.lineWidth = 0;
    // The fill is painted without the border, offset by the surface's position in its window.
    paintObjectFrame(painter, surface.rect(), fill, -surface.mapTo(surface.window(), QPoint()),
                     false);
    const PictureFileInfo& file = examined();
    const QSize size = zoomedPictureSize();
    if (!file.exists || size.isEmpty()) return;
    // Scrolled pictures are drawn opaque, at full opacity.
    const PictureRequest request{file.resolvedName, decodingSize(size), RegionColour::None, true};
    // The picture sits at the surface's origin at its zoomed size, and only the exposed part
    // inside the surface is drawn.
    drawPlacedPicture(painter, held_.hold(request), {QRect(QPoint(), size)},
                      exposed.intersected(surface.rect()), {255, resample_});
    // As in paintContent, a snapshot drawn while the page is away keeps nothing held.
    if (!showing_) held_.release();
}

void TTomeletPicture::clampPan() {
    const QPoint limits = panLimits(zoomedPictureSize(), look().lineWidth, size());
    // Keeps each side of the pan within 0 and its limit after a change of zoom.
    pan_ = QPoint(std::clamp(pan_.x(), 0, limits.x()), std::clamp(pan_.y(), 0, limits.y()));
}

void TTomeletPicture::pointerPressed(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    // Recorded even when the picture cannot be panned, so the release can tell that the left
    // button was pressed here.
    leftPressed_ = true;
    if (!mouseScrollable_) return;
    dragPoint_ = event.globalPosition().toPoint();
    // The limits are taken at the press and stay fixed for the whole drag.
    panLimits_ = panLimits(zoomedPictureSize(), look().lineWidth, size());
}

void TTomeletPicture::pointerMoved(const QMouseEvent& event) {
    // Only a drag started with mouse pan on has a drag point.
    if (!dragPoint_) return;
    const QPoint point = event.globalPosition().toPoint();
    // The picture follows the mouse: what lay to the right comes into view as it moves left.
    const QPoint movement = point - *dragPoint_;
    dragPoint_ = point;
    if (scrollBox_) {
        // With a scroll box, the drag scrolls it instead of changing the pan.
        scrollBox_->setScrollPosition(scrollBox_->scrollPosition() - movement);
        return;
    }
    // With a pan of (10, 0), a movement 15 pixels to the right gives -5, which is clamped to 0.
    const QPoint panned(std::clamp(pan_.x() - movement.x(), 0, panLimits_.x()),
                        std::clamp(pan_.y() - movement.y(), 0, panLimits_.y()));
    // No repaint when clamping leaves the pan where it was.
    if (panned == pan_) return;
    pan_ = panned;
    update();
}

void TTomeletPicture::pointerReleased(const QMouseEvent& event, bool inside, bool onSurface) {
    if (event.button() == Qt::RightButton) {
        // A right click needs only a release inside the object; no press is checked.
        if (inside) RunObjectAction(rightClickAction_, ObjectSource::RightClick, 0);
        return;
    }
    if (event.button() != Qt::LeftButton) return;
    // Any left release ends a drag, inside or outside the object.
    dragPoint_.reset();
    // With a scroll box only its surface clicks.
    const bool clicked = leftPressed_ && inside && onSurface == (scrollBox_ != nullptr);
    leftPressed_ = false;
    if (clicked) RunObjectAction(clickAction_, ObjectSource::Click, 0);
}

void TTomeletPicture::mousePressEvent(QMouseEvent* event) {
    pointerPressed(*event);
}

void TTomeletPicture::mouseMoveEvent(QMouseEvent* event) {
    pointerMoved(*event);
}

void TTomeletPicture::mouseReleaseEvent(QMouseEvent* event) {
    // Releases arriving here come from the object itself, not from the box's surface.
    pointerReleased(*event, rect().contains(event->position().toPoint()), false);
}

void TTomeletPicture::resizeEvent(QResizeEvent* event) {
    TTomeletObj::resizeEvent(event);
    // The box follows the object's size, inside its border.
    if (scrollBox_) layoutScrollBox();
}

void TTomeletPicture::mouseEntered() {
    // A disabled picture neither notices the pointer coming nor going.
    if (EnabledState()) TTomeletObj::mouseEntered();
}

void TTomeletPicture::mouseLeft() {
    if (EnabledState()) TTomeletObj::mouseLeft();
}

} // namespace tomelet
