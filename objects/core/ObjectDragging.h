#pragma once

#include "package/PublicationKeys.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

class QMouseEvent;
class QWidget;

namespace tomelet {

class TTomeletObj;

// What DRAGMODE asks of a draggable object, bit by bit.
namespace DragModeBit {
inline constexpr int Draggable = 1;
inline constexpr int DropOnTargets = 2;
inline constexpr int ToFrontAfterDrop = 4;
inline constexpr int HiddenWhileDragged = 8;
} // namespace DragModeBit

// How text objects and polygons are clicked, dragged inside their holder and dropped, maybe
// only onto named targets, with a drop script that may refuse the drop or move the landing
// point. The drag shows a picture of the object that follows the mouse; the object itself
// moves only once it is dropped.
class ObjectDragging : public QObject {
public:
    explicit ObjectDragging(TTomeletObj& object);
    ~ObjectDragging() override;
    ObjectDragging(const ObjectDragging&) = delete;
    ObjectDragging& operator=(const ObjectDragging&) = delete;

    // DRAGMODE, DROPTARGET, DROPACTION and the click scripts; false for any other key.
    bool applyKey(PublicationKey key, const std::string& value);

    int DragMode() const { return dragMode_; }
    void setDragMode(int mode);
    // Target names separated by "|".
    const std::string& DropTargets() const { return dropTargets_; }
    const std::string& DropAction() const { return dropAction_; }
    const std::string& ClickAction() const { return clickAction_; }
    void setClickAction(std::string script);
    const std::string& RClickAction() const { return rightClickAction_; }

    bool draggable() const;
    // Whether the object's mouse presses are its own rather than what lies below's.
    bool takesMouse() const {
        return draggable() || !clickAction_.empty() || !rightClickAction_.empty();
    }
    bool dragging() const { return dragImage_ != nullptr; }
    // The picture that follows the mouse while a drag is under way.
    QWidget* DragImage() const;

    // Mouse events on the object or on a control inside it. True when the event belongs to a
    // drag under way.
    bool mousePressed(const QMouseEvent& event);
    bool mouseMoved(const QMouseEvent& event);
    // Ends a drag with a drop, or clicks.
    void mouseReleased(const QMouseEvent& event);

protected:
    // The drag image holds the mouse while it is dragged.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCursor();
    bool startDrag();
    // Where the picture's top-left may go: inside the holder, the whole object within it.
    QPoint clampedToHolder(QPoint topLeft) const;
    void followMouse(QPoint globalPoint);
    void endDrag();
    void drop(QPoint globalPoint);

    TTomeletObj& object_;
    int dragMode_ = 0;
    std::string dropTargets_;
    std::string dropAction_;
    std::string clickAction_;
    std::string rightClickAction_;
    // Where the left button went down, in screen coordinates, while it is held.
    std::optional<QPoint> pressPoint_;
    // Where in the object the mouse holds it.
    QPoint grabOffset_;
    QPointer<QWidget> dragImage_;
};

} // namespace tomelet
