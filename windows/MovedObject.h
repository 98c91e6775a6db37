#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

namespace tomelet {

class TTLPageList;
class TTomeletBackground;
class TTomeletObj;

// An object taken off its holder (a page, group or container) into a custom window's
// background, and everything needed to put it back where it was: its holder, its place
// among the holder's objects, its rectangle and its visibility.
class MovedObject final : public QObject {
public:
    // Moves `object` into `background`, at 0,0 and filling it. `draggable`: a press on the
    // object's own surface (not on an object it holds) drags `window`.
    MovedObject(TTomeletObj& object, TTomeletBackground& background, QWidget* window,
                bool draggable);

    TTomeletObj* object() const { return object_; }
    // The object fills the background's new size.
    void fill();
    // Back to its holder; when that holder shows now, the object hears that its page shows.
    // A holder that went meanwhile (the publication was replaced) leaves nothing to return
    // to: the object is freed with the window then.
    void giveBack(const TTLPageList& pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<TTomeletObj> object_;
    QPointer<QWidget> holder_;
    // The object above it in the holder's order, if any.
    QPointer<QWidget> above_;
    QRect bounds_;
    bool visible_;
    QWidget* window_;
    QPoint dragStart_;
    bool dragging_ = false;
};

} // namespace tomelet
