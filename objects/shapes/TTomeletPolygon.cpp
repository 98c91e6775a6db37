/*
 * Implements a polygon object whose figure comes either from a list of points or from the opaque
 * pixels of its picture. Each setter that can change the figure ends in buildOutline. buildOutline
 * tries the picture when useImageRegion_ is set, and otherwise uses the points or a rectangle over
 * the widget; it then resizes the widget and rebuilds the hit area. drawShape fills the figure,
 * draws the picture clipped to it at opacity_, and draws the border inside it. Mouse presses,
 * moves and releases go to dragging_ whenever it takes the mouse.
 */
#include "objects/shapes/TTomeletPolygon.h"

#include "objects/core/ObjectFileName.h"
#include "objects/painting/BorderPen.h"
#include "objects/painting/KeyedPicture.h"
#include "objects/painting/PaintedPixels.h"
#include "objects/shapes/PolygonPoints.h"
#include "platform/CodePage.h"
#include "platform/qt/QtRegion.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace tomelet {

TTomeletPolygon::TTomeletPolygon(QWidget* parent, ObjectEnvironment& environment)
    : ShapeObject(parent, ObjectType::Polygon, environment) {}

void TTomeletPolygon::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    ShapeObject::applyDefinition(definition, origin);
    // When the definition has left points_ empty, the figure is still built here, so the object
    // starts out as the rectangle over its size.
    if (points_.empty()) buildOutline();
}

void TTomeletPolygon::applyClassKey(PublicationKey key, const std::string& value) {
    // Keys that dragging_ accepts go no further.
    if (dragging_.applyKey(key, value)) return;
    switch (key) {
    case PublicationKey::Points:
        setPoints(value);
        return;
    case PublicationKey::FileName:
        setImageFile(value);
        return;
    case PublicationKey::PictureStyle:
        // Only the number 1 turns the picture figure on; any other value, or one that is not a
        // number, turns it off.
        setUseImageRgn(readIntegerValue(value) == 1);
        return;
    case PublicationKey::PictureTransparentColour:
        if (const auto colour = readIntegerValue(value)) setTransColor(*colour);
        return;
    case PublicationKey::Opacity:
        if (const auto opacity = readIntegerValue(value)) setOpacity(*opacity);
        return;
    default:
        ShapeObject::applyClassKey(key, value);
    }
}

void TTomeletPolygon::setImageFile(std::string file) {
    if (file == imageFile_) return;
    imageFile_ = std::move(file);
    buildOutline();
}

bool TTomeletPolygon::setScriptFileName(const std::string& file) {
    setImageFile(file);
    return true;
}

void TTomeletPolygon::setUseImageRgn(bool use) {
    if (use == useImageRegion_) return;
    useImageRegion_ = use;
    buildOutline();
}

void TTomeletPolygon::setTransColor(Colour colour) {
    if (colour == transparentColour_) return;
    transparentColour_ = colour;
    // The transparent colour shapes the figure only when the figure comes from the picture;
    // otherwise it changes just how the picture looks.
    if (useImageRegion_)
        buildOutline();
    else
        update();
}

void TTomeletPolygon::setOpacity(int opacity) {
    // For example, 0 becomes 1 and 300 becomes 255.
    opacity = std::clamp(opacity, 1, 255);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void TTomeletPolygon::ObjVarChanged(std::string_view bracketName,
                                    std::optional<std::string_view> value) {
    ShapeObject::ObjVarChanged(bracketName, value);
    // Only a file name that contains a bracket and mentions the changed variable, ignoring case,
    // needs the picture reloaded.
    if (imageFile_.find('[') == std::string::npos || !containsIgnoreCase(imageFile_, bracketName))
        return;
    if (useImageRegion_)
        buildOutline();
    else
        update();
}

void TTomeletPolygon::mouseEntered() {
    // A disabled polygon neither notices the pointer coming nor going.
    if (EnabledState()) ShapeObject::mouseEntered();
}

void TTomeletPolygon::mouseLeft() {
    // The pointer is not treated as leaving while a drag is in progress.
    if (EnabledState() && !dragging_.dragging()) ShapeObject::mouseLeft();
}

void TTomeletPolygon::mousePressEvent(QMouseEvent* event) {
    if (!dragging_.takesMouse()) return ShapeObject::mousePressEvent(event);
    dragging_.mousePressed(*event);
}

void TTomeletPolygon::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_.takesMouse()) return ShapeObject::mouseMoveEvent(event);
    dragging_.mouseMoved(*event);
}

void TTomeletPolygon::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_.takesMouse()) return ShapeObject::mouseReleaseEvent(event);
    dragging_.mouseReleased(*event);
}

QImage TTomeletPolygon::picture() const {
    // The file name's variables are resolved first, and an empty result means there is no picture.
    const std::string file = resolveObjectFileName(environment().variables(), imageFile_);
    if (file.empty()) return {};
    return loadKeyedPicture(environment().images(), file, transparentColour_);
}

void TTomeletPolygon::setPoints(std::string_view text) {
    points_ = readPolygonPoints(text);
    buildOutline();
}

void TTomeletPolygon::ObjPageEnter() {
    buildOutline();
}

bool TTomeletPolygon::buildImageOutline() {
    // A picture without a transparent colour would have no outline of its own.
    if (transparentColour_ == RegionColour::None) transparentColour_ = RegionColour::Own;
    const QImage image = picture();
    if (image.isNull()) return false;
    const Region opaque = paintedPixels(image);
    if (opaque.isEmpty()) return false;
    // points_ is cleared, so if the picture later fails, the figure falls back to a rectangle of
    // the picture's size.
    outline_ = QPainterPath();
    outline_.addRegion(toQRegion(opaque));
    points_.clear();
    resize(image.size());
    return true;
}

void TTomeletPolygon::buildOutline() {
    // buildImageOutline runs only when useImageRegion_ is set, because of the short-circuit.
    imageRegionOk_ = useImageRegion_ && buildImageOutline();
    if (imageRegionOk_) {
        updateHitArea();
        update();
        return;
    }
    if (points_.empty())
        points_ = {QPoint(0, 0), QPoint(width(), 0), QPoint(width(), height()),
                   QPoint(0, height())};
    QPolygonF polygon;
    for (const QPoint& point : points_)
        polygon << QPointF(point);
    outline_ = QPainterPath();
    // With odd-even filling, areas where a self-crossing figure overlaps itself alternate between
    // filled and empty.
    outline_.setFillRule(Qt::OddEvenFill);
    outline_.addPolygon(polygon);
    outline_.closeSubpath();
    // Sized to the far edges rather than to the figure's own width and height, so a figure
    // that does not start at the top-left corner is not cut off.
    const QRectF bounds = outline_.boundingRect();
    // Points (20,30), (60,30) and (60,80) give a widget of 60 by 80, not 40 by 50.
    resize(std::max(0, static_cast<int>(std::ceil(bounds.right()))),
           std::max(0, static_cast<int>(std::ceil(bounds.bottom()))));
    updateHitArea();
    update();
}

void TTomeletPolygon::drawShape(QPainter& painter, const ObjectLook& look) const {
    // A figure cut from the picture is the picture: nothing is filled behind it.
    if (!imageRegionOk_) fillShape(painter, outline_, look);
    const QImage image = picture();
    if (!image.isNull()) {
        painter.save();
        painter.setClipPath(outline_, Qt::IntersectClip);
        // 255 draws the picture fully opaque, and 128 draws it at about half.
        painter.setOpacity(opacity_ / 255.0);
        painter.drawImage(0, 0, image);
        painter.restore();
    }
    if (!drawsOutline(look)) return;
    // The border lies inside the figure: a pen twice as wide, clipped to the figure.
    QPen pen = shapeOutlinePen(look, 2 * look.lineWidth);
    QVector<qreal> dashes = pen.dashPattern();
    // Qt measures custom dashes in pen widths, so halving them keeps the dash lengths of the
    // single-width border.
    if (pen.style() == Qt::CustomDashLine) {
        for (qreal& length : dashes)
            length /= 2;
        pen.setDashPattern(dashes);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipPath(outline_, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawPath(outline_);
    painter.restore();
}

} // namespace tomelet
