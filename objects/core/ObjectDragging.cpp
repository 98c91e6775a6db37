/*
 * Runs one object's mouse handling: a left press that moves three pixels starts a drag, and a
 * release either drops the object or runs a click script. While a drag is under way, a QLabel
 * picture of the object follows the mouse inside the holder; `dragImage_` being non-null is what
 * `dragging()` means. A drop picks a target and hands the landing point to the drop script through
 * variables, which may change it. It then moves the object with `placeObject`. `pressPoint_` must
 * be set by `mousePressed` before `mouseMoved` can start a drag, and `grabOffset_` keeps the grip
 * point fixed throughout.
 */
#include "objects/core/ObjectDragging.h"

#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "objects/core/FindObject.h"
#include "objects/core/ObjectCommands.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "package/PublicationValues.h"
#include "platform/CodePage.h"
#include "platform/qt/QtCursors.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>

namespace tomelet {
namespace {

// A press becomes a drag once the mouse went this far on either axis.
constexpr int DragThreshold = 3;

// The object painted on white, white then see-through; null for an object of no size.
QPixmap dragPicture(TTomeletObj& object) {
    // A null pixmap here makes `startDrag` refuse the drag.
    if (object.width() <= 0 || object.height() <= 0) return {};
    QImage image(object.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    object.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Every pure white pixel becomes transparent, whether it came from the fill or from the
    // object's own paint.
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == white) line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(image);
}

// Of the named targets on the object's page, the one the dropped rectangle overlaps most (the
// first of equals); names of nothing are skipped.
TTomeletObj* bestTarget(const TTomeletObj& object, const QWidget& page,
                        const std::string& targetNames, const QRect& dropped) {
    TTomeletObj* best = nullptr;
    // Starting at zero means a target that does not overlap the dropped rectangle is never chosen.
    // The strict comparison below keeps the first of equal overlaps.
    long long bestArea = 0;
    std::string_view names = targetNames;
    while (true) {
        // With no bar left, `substr(0, npos)` takes the rest. For example, "A||B" yields "A", "",
        // "B", and the empty name is skipped.
        const std::size_t bar = names.find('|');
        const std::string_view name = names.substr(0, bar);
        TTomeletObj* target =
            name.empty() ? nullptr : findInTree(page, [name](TTomeletObj& candidate) {
                return equalsIgnoreCase(candidate.name(), name);
            });
        if (target && target != &object) {
            const QRect overlap = target->pageRect().intersected(dropped);
            // The product is taken in 64 bits so large rectangles cannot overflow int.
            const long long area = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
            if (area > bestArea) {
                best = target;
                bestArea = area;
            }
        }
        if (bar == std::string_view::npos) break;
        names.remove_prefix(bar + 1);
    }
    return best;
}

// The topmost object of the page under `point` (page coordinates), other than the dropped one.
TTomeletObj* objectUnder(const TTomeletObj& dropped, const QWidget& page, QPoint point) {
    TTomeletObj* under = nullptr;
    // The predicate always answers false, so the whole tree is visited and the last match in
    // visiting order is kept. The object's own descendants are excluded.
    findInTree(page, [&](TTomeletObj& candidate) {
        if (&candidate != &dropped && !dropped.isAncestorOf(&candidate) &&
            candidate.isVisibleTo(&page) && candidate.pageRect().contains(point))
            under = &candidate;
        return false;
    });
    return under;
}

// Inside the target: the left edge not left of its left edge, then the right edge not right
// of its right edge; the same vertically.
QPoint pushedInside(QRect dropped, const QRect& target) {
    int x = std::max(dropped.left(), target.left());
    // Example: a dropped 30x20 box at (90,10) inside a target at (0,0) sized 100x100 gives x =
    // min(90, 70) = 70, and y stays 10. If the box is wider than the target, this second step wins
    // and puts it left of the target's edge.
    x = std::min(x, target.left() + target.width() - dropped.width());
    int y = std::max(dropped.top(), target.top());
    y = std::min(y, target.top() + target.height() - dropped.height());
    return {x, y};
}

} // namespace

ObjectDragging::ObjectDragging(TTomeletObj& object) : object_(object) {}

ObjectDragging::~ObjectDragging() {
    // `data()` is null once the picture has already been deleted, and deleting null does nothing.
    delete dragImage_.data();
}

bool ObjectDragging::applyKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::DragMode:
        // A value that is not an integer gives mode 0, which makes the object not draggable.
        setDragMode(readIntegerValue(value).value_or(0));
        return true;
    case PublicationKey::DropTarget:
        dropTargets_ = value;
        return true;
    case PublicationKey::DropAction:
        dropAction_ = value;
        return true;
    case PublicationKey::Action:
        setClickAction(value);
        return true;
    case PublicationKey::RightClickAction:
        rightClickAction_ = value;
        return true;
    default:
        return false;
    }
}

void ObjectDragging::setDragMode(int mode) {
    // Only the low eight bits are kept.
    dragMode_ = mode & 0xFF;
    updateCursor();
}

void ObjectDragging::setClickAction(std::string script) {
    clickAction_ = std::move(script);
    updateCursor();
}

bool ObjectDragging::draggable() const {
    return (dragMode_ & (DragModeBit::Draggable | DragModeBit::DropOnTargets)) != 0;
}

QWidget* ObjectDragging::DragImage() const {
    return dragImage_.data();
}

void ObjectDragging::updateCursor() {
    const CursorSlot slot = !clickAction_.empty() ? CursorSlot::HotSpot
                            : draggable()         ? CursorSlot::Drag
                                                  : CursorSlot::Application;
    object_.setCursor(QtCursors::instance().cursor(slot));
}

bool ObjectDragging::mousePressed(const QMouseEvent& event) {
    // The press is recorded only for a left button on a draggable object. The result is always
    // false, so the object still handles the press itself.
    if (event.button() != Qt::LeftButton || !draggable()) return false;
    pressPoint_ = event.globalPosition().toPoint();
    return false;
}

bool ObjectDragging::mouseMoved(const QMouseEvent& event) {
    const QPoint point = event.globalPosition().toPoint();
    if (dragging()) {
        followMouse(point);
        return true;
    }
    // Both a recorded press and a held left button are needed before a drag can start.
    if (!pressPoint_ || !(event.buttons() & Qt::LeftButton)) return false;
    const QPoint moved = point - *pressPoint_;
    // For example, a move of (2,2) stays a press, while (3,0) starts the drag.
    if (std::abs(moved.x()) < DragThreshold && std::abs(moved.y()) < DragThreshold) return false;
    // A failed start also clears `pressPoint_`, so no new attempt is made until the next press.
    if (!startDrag()) return false;
    followMouse(point);
    return true;
}

void ObjectDragging::mouseReleased(const QMouseEvent& event) {
    // A release after a drag never counts as a click.
    pressPoint_.reset();
    if (dragging()) {
        // Releasing another button during a drag leaves the drag running.
        if (event.button() == Qt::LeftButton) drop(event.globalPosition().toPoint());
        return;
    }
    // A click needs the object to be enabled and the release to be inside it, so moving out before
    // releasing cancels the click.
    if (!object_.EnabledState() ||
        !object_.rect().contains(object_.mapFromGlobal(event.globalPosition().toPoint())))
        return;
    if (event.button() == Qt::LeftButton)
        object_.RunObjectAction(clickAction_, ObjectSource::Click, 0);
    else if (event.button() == Qt::RightButton)
        object_.RunObjectAction(rightClickAction_, ObjectSource::RightClick, 0);
}

bool ObjectDragging::eventFilter(QObject* watched, QEvent* event) {
    // Moves and releases sent to the picture, including those it receives while holding the mouse,
    // go through the same handlers as the object's. Presses on the picture are swallowed.
    if (watched != dragImage_.data()) return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        mouseMoved(static_cast<QMouseEvent&>(*event));
        return true;
    case QEvent::MouseButtonRelease:
        mouseReleased(static_cast<QMouseEvent&>(*event));
        return true;
    case QEvent::MouseButtonPress:
        return true;
    default:
        return false;
    }
}

bool ObjectDragging::startDrag() {
    QWidget* holder = object_.parentWidget();
    const QPixmap picture = dragPicture(object_);
    if (!holder || picture.isNull()) {
        pressPoint_.reset();
        return false;
    }
    // The grip point is taken in object coordinates so the picture keeps the same offset from the
    // mouse.
    grabOffset_ = object_.mapFromGlobal(*pressPoint_);
    // The picture is a child of the holder, placed at the object's position and raised above its
    // siblings.
    auto* image = new QLabel(holder);
    image->setPixmap(picture);
    image->resize(picture.size());
    image->move(object_.pos());
    image->setCursor(QtCursors::instance().cursor(CursorSlot::Drag));
    image->installEventFilter(this);
    image->raise();
    image->show();
    dragImage_ = image;
    if (dragMode_ & DragModeBit::HiddenWhileDragged) {
        object_.setDraggedAway(true);
        // The hidden object no longer holds the mouse; its picture takes it over.
        image->grabMouse(QtCursors::instance().cursor(CursorSlot::Drag));
    }
    return true;
}

QPoint ObjectDragging::clampedToHolder(QPoint topLeft) const {
    const QWidget* holder = object_.parentWidget();
    // Example: in a 200x100 holder, a 50x30 object may go from 0 to 150 across and 0 to 70 down.
    // `std::max` keeps the upper bound at least 0, so an object larger than its holder is pinned
    // at 0 and `std::clamp` never gets an empty range.
    const int right = std::max(0, holder->width() - object_.width());
    const int bottom = std::max(0, holder->height() - object_.height());
    return {std::clamp(topLeft.x(), 0, right), std::clamp(topLeft.y(), 0, bottom)};
}

void ObjectDragging::followMouse(QPoint globalPoint) {
    const QWidget* holder = object_.parentWidget();
    // The mouse is converted to holder coordinates, then the grip offset is taken off to get the
    // picture's top-left.
    dragImage_->move(clampedToHolder(holder->mapFromGlobal(globalPoint) - grabOffset_));
}

void ObjectDragging::endDrag() {
    if (!dragImage_) return;
    dragImage_->releaseMouse();
    dragImage_->hide();
    // The release that ends the drag may still be on its way to the picture.
    dragImage_->deleteLater();
    // Clearing the pointer here makes `dragging()` false straight away, before the deferred
    // delete.
    dragImage_ = nullptr;
}

void ObjectDragging::drop(QPoint globalPoint) {
    QWidget* parent = object_.parentWidget();
    // The landing point is taken in holder coordinates before `endDrag` removes the picture.
    QPoint landing = clampedToHolder(parent->mapFromGlobal(globalPoint) - grabOffset_);
    endDrag();
    QWidget* page = nullptr;
    // `pageOffset` converts holder coordinates to page coordinates and back. When no page is
    // reported, the holder stands in for it.
    const QPoint pageOffset = object_.PageOrigin(&page) - object_.pos();
    if (!page) page = parent;
    const TTomeletObj* target = nullptr;
    bool accepted = true;
    // In target mode, the drop is accepted only if some named target overlaps. The landing is then
    // pushed inside that target and turned back into holder coordinates.
    if ((dragMode_ & DragModeBit::DropOnTargets) && !dropTargets_.empty()) {
        const QRect dropped(landing + pageOffset, object_.size());
        target = bestTarget(object_, *page, dropTargets_, dropped);
        accepted = target != nullptr;
        if (target) landing = pushedInside(dropped, target->pageRect()) - pageOffset;
    } else {
        // Outside target mode, the target is whatever lies under the mouse, and the drop stays
        // accepted.
        target = objectUnder(object_, *page, page->mapFromGlobal(globalPoint));
    }
    if (!dropAction_.empty()) {
        VariableStore& variables = object_.environment().variables();
        variables.SetVariable("[DropAccept]", accepted ? "True" : "False");
        variables.SetVariable("[DropX]", std::to_string(landing.x()));
        variables.SetVariable("[DropY]", std::to_string(landing.y()));
        if (target) variables.SetVariable("[DropTarget]", target->name());
        // The script may close the page or the window that holds the object, and with it
        // this drag.
        const QPointer<TTomeletObj> alive(&object_);
        object_.environment().runObjectScript(dropAction_, ObjectRunFlag::RefusesPageChange,
                                              ObjectSource::Dropped, int(object_.ObjType()),
                                              object_.name());
        // If the object is gone, nothing further may touch `object_`.
        if (!alive) return;
        // Any value other than TRUE, in any case, refuses the drop.
        accepted = equalsIgnoreCase(variables.LookupVariable("DropAccept"), "TRUE");
        // A DropX or DropY that is not an integer keeps the landing coordinate computed above.
        landing =
            QPoint(readIntegerArgument(variables.LookupVariable("DropX")).value_or(landing.x()),
                   readIntegerArgument(variables.LookupVariable("DropY")).value_or(landing.y()));
        // The drop variables are emptied so they do not carry over to later scripts.
        variables.SetVariable("[DropAccept]", "");
        variables.SetVariable("[DropX]", "");
        variables.SetVariable("[DropY]", "");
        if (target) variables.SetVariable("[DropTarget]", "");
    }
    if (dragMode_ & DragModeBit::HiddenWhileDragged) object_.setDraggedAway(false);
    if (!accepted) {
        // On refusal the object stays where it was and is only repainted.
        object_.update();
        return;
    }
    if (dragMode_ & DragModeBit::ToFrontAfterDrop) object_.raise();
    placeObject({&object_, page, -1}, QRect(landing, object_.size()), true);
}

} // namespace tomelet
