/*
 * Moves a page object into a custom window's background and later puts it back. The constructor
 * records where the object came from: its holder, its rectangle, its visibility and the sibling
 * above it. It then detaches the object from its page, reparents it to the background at 0,0 and
 * sizes it to fill that background. fill must be called again whenever the background resizes.
 * giveBack undoes the move using those records. With draggable set, the event filter drags the
 * window from presses on the object.
 */
#include "windows/MovedObject.h"

#include "objects/core/FindObject.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

#include <QMouseEvent>

namespace tomelet {
namespace {

// Which page of the list `holder` lies on, or -1.
int pageOf(const TTLPageList& pages, const QWidget* holder) {
    // The holder may be nested in a group on the page, so a page matches when its background is
    // the holder or any ancestor of it; the first match wins.
    for (int index = 0; index < pages.count(); ++index) {
        const QWidget* background = &pages.page(index)->background();
        if (holder == background || background->isAncestorOf(holder)) return index;
    }
    return -1;
}

} // namespace

MovedObject::MovedObject(TTomeletObj& object, TTomeletBackground& background, QWidget* window,
                         bool draggable)
    : QObject(&background), object_(&object), holder_(object.parentWidget()),
      bounds_(object.geometry()), visible_(object.VisibleState()), window_(window) {
    // above_ is the next entry after the object in directObjects order: with siblings A, B, C and
    // the object B, above_ is C. For the last object it stays null, and giveBack raises the object
    // instead.
    if (holder_) {
        const std::vector<TTomeletObj*> siblings = directObjects(*holder_);
        const auto at = std::find(siblings.begin(), siblings.end(), &object);
        if (at != siblings.end() && at + 1 != siblings.end()) above_ = *(at + 1);
    }
    object.ObjPageLeave();
    object.setParent(&background);
    object.move(0, 0);
    fill();
    if (draggable) object.installEventFilter(this);
}

void MovedObject::fill() {
    if (object_ && object_->parentWidget()) object_->resize(object_->parentWidget()->size());
}

void MovedObject::giveBack(const TTLPageList& pages) {
    // The filter is removed and ObjPageLeave is called even when the holder has gone; the object
    // then stays in the background.
    if (!object_) return;
    object_->removeEventFilter(this);
    object_->ObjPageLeave();
    if (!holder_) return;
    TTomeletObj& object = *object_;
    object.setParent(holder_);
    object.setGeometry(bounds_);
    // The recorded sibling counts only if it is still a child of the same holder.
    if (above_ && above_->parentWidget() == holder_)
        object.stackUnder(above_);
    else
        object.raise();
    object.setVisibleState(visible_);
    const ObjectReference reference{&object, holder_, pageOf(pages, holder_)};
    // pageOf gives -1 for a holder on no page, so such an object is put back without page-enter or
    // repaint.
    if (reference.pageIndex >= 0 && isOnShownPage(pages, reference)) {
        object.ObjPageEnter();
        object.ObjRepaint(std::nullopt);
    }
}

bool MovedObject::eventFilter(QObject* watched, QEvent* event) {
    // Every branch returns false, so the object still receives its own mouse events. dragStart_ is
    // the cursor's offset from the window's corner: with the window at 100,100 and a press at
    // 130,110 it is 30,10, and a move to 200,150 puts the window at 170,140.
    if (watched != object_ || !window_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        if (press.button() != Qt::LeftButton) return false;
        dragging_ = true;
        dragStart_ = press.globalPosition().toPoint() - window_->pos();
        return false;
    }
    case QEvent::MouseMove:
        if (dragging_)
            window_->move(static_cast<const QMouseEvent&>(*event).globalPosition().toPoint() -
                          dragStart_);
        return false;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        return false;
    default:
        return false;
    }
}

} // namespace tomelet
