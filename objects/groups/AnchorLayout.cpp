/*
 * Docks anchored objects inside a holder's area. Top strips are taken first, then bottom, left and
 * right, and client objects get what remains. A realign request is a custom event sent
 * synchronously to the holder. isRealignRequest and changedObject let the holder recognise it, or
 * a Qt layout request, and learn which object changed. A static set of holders that are docking
 * now drops the requests their own moves would raise.
 */
#include "objects/groups/AnchorLayout.h"

#include "objects/core/TTomeletObj.h"
#include "objects/groups/TTomeletRepositor.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <unordered_set>

namespace tomelet {
namespace {

// Holders docking their objects now; the moves they make must not start another pass.
std::unordered_set<const QWidget*>& holdersDocking() {
    // Entries are keyed by address. The guard removes its entry on every exit from dockObjects,
    // exceptions included.
    static std::unordered_set<const QWidget*> holders;
    return holders;
}

class DockingGuard {
public:
    explicit DockingGuard(const QWidget& holder) : holder_(holder) {
        holdersDocking().insert(&holder_);
    }
    ~DockingGuard() { holdersDocking().erase(&holder_); }
    DockingGuard(const DockingGuard&) = delete;
    DockingGuard& operator=(const DockingGuard&) = delete;

private:
    const QWidget& holder_;
};

// Whether `a` docks nearer the edge than `b`. Level objects keep their order for top and
// left; for bottom and right the later one docks nearer.
bool docksBefore(const QWidget& a, const QWidget& b, Anchor anchor) {
    switch (anchor) {
    case Anchor::Top:
        return a.y() < b.y();
    case Anchor::Bottom:
        return a.y() + a.height() >= b.y() + b.height();
    case Anchor::Left:
        return a.x() < b.x();
    case Anchor::Right:
        return a.x() + a.width() >= b.x() + b.width();
    default:
        return false;
    }
}

// Works as an insertion sort: each object goes before the first entry it docks before. Hidden
// objects and objects with another anchor are left out. The changed object is placed first, as if
// it led the list. For Top with A and B both at y 0 and B changed, the order is B, A.
std::vector<TTomeletObj*> orderedPass(const std::vector<TTomeletObj*>& objects, Anchor anchor,
                                      TTomeletObj* changed) {
    std::vector<TTomeletObj*> pass;
    const auto docks = [anchor](const TTomeletObj* object) {
        return object->anchor() == int(anchor) && !object->isHidden();
    };
    if (changed && docks(changed)) pass.push_back(changed);
    for (TTomeletObj* object : objects) {
        if (object == changed || !docks(object)) continue;
        auto at = pass.begin();
        while (at != pass.end() && !docksBefore(*object, **at, anchor))
            ++at;
        pass.insert(at, object);
    }
    return pass;
}

class RealignRequest final : public QEvent {
public:
    static QEvent::Type kind() {
        // The event type is registered once, on first use, and shared by all requests.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit RealignRequest(TTomeletObj* changed) : QEvent(kind()), changed(changed) {}

    TTomeletObj* const changed;
};

// Edges kept exclusive so that strips meet without gaps or overlaps.
struct Remaining {
    int left, top, right, bottom;
    // Sizes clamp to 0 once strips have used up the area. With an area 100 high, two top strips of
    // 60 leave top at 120 and bottom at 100, so the height is 0 rather than negative.
    int width() const { return std::max(0, right - left); }
    int height() const { return std::max(0, bottom - top); }
};

// Each strip takes the object's own height (top, bottom) or width (left, right) and spans the
// remaining other dimension. Client strips take all that remains without shrinking it, so several
// client objects overlap.
QRect takeStrip(Remaining& remaining, Anchor anchor, const QWidget& object) {
    const int height = std::max(0, object.height());
    const int width = std::max(0, object.width());
    switch (anchor) {
    case Anchor::Top: {
        const QRect strip(remaining.left, remaining.top, remaining.width(), height);
        remaining.top += height;
        return strip;
    }
    case Anchor::Bottom: {
        const QRect strip(remaining.left, remaining.bottom - height, remaining.width(), height);
        remaining.bottom -= height;
        return strip;
    }
    case Anchor::Left: {
        const QRect strip(remaining.left, remaining.top, width, remaining.height());
        remaining.left += width;
        return strip;
    }
    case Anchor::Right: {
        const QRect strip(remaining.right - width, remaining.top, width, remaining.height());
        remaining.right -= width;
        return strip;
    }
    default:
        return QRect(remaining.left, remaining.top, remaining.width(), remaining.height());
    }
}

} // namespace

void dockObjects(QWidget& holder, const std::vector<TTomeletObj*>& objects, QRect area,
                 TTomeletObj* changed) {
    // Move and resize events raised by the setGeometry calls below ask this holder to realign, and
    // the guard drops those requests.
    const DockingGuard guard(holder);
    // The area is turned into exclusive edges: QRect(0,0,200,100) gives left 0, top 0, right 200
    // and bottom 100.
    Remaining remaining{area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
    for (const Anchor anchor :
         {Anchor::Top, Anchor::Bottom, Anchor::Left, Anchor::Right, Anchor::Client}) {
        for (TTomeletObj* object : orderedPass(objects, anchor, changed)) {
            const QRect strip = takeStrip(remaining, anchor, *object);
            // Unchanged strips are skipped, so no needless move or resize events follow.
            if (strip == object->geometry()) continue;
            object->setGeometry(strip);
            // A holder on a page not on show hears of its new size only when the page shows;
            // its own objects must be right before that.
            if (auto* nested = dynamic_cast<TTomeletRepositor*>(object);
                nested && !nested->isVisible())
                nested->holderResized();
        }
    }
}

void requestRealign(QWidget& holder, TTomeletObj* changed) {
    if (holdersDocking().contains(&holder)) return;
    RealignRequest request(changed);
    // sendEvent runs the holder's handler before returning, so the request can live on the stack.
    QCoreApplication::sendEvent(&holder, &request);
}

bool isRealignRequest(const QEvent& event) {
    // LayoutRequest counts too, and changedObject gives null for it.
    return event.type() == RealignRequest::kind() || event.type() == QEvent::LayoutRequest;
}

TTomeletObj* changedObject(const QEvent& event) {
    return event.type() == RealignRequest::kind()
               ? static_cast<const RealignRequest&>(event).changed
               : nullptr;
}

} // namespace tomelet
