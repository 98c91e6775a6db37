/*
 * Keeps the list of live movers and routes the end of each one. The callback a mover is built with
 * takes it out of the list. If the mover has a done action and a poster, the callback then queues
 * that action on the application's event loop. start refuses a second movement for a name that is
 * already moving, compared without case. stop and stopAll go through the mover's own stop, so
 * removal always happens in that callback.
 */
#include "objects/movement/ObjectMovements.h"

#include "objects/core/TTomeletObj.h"
#include "platform/CodePage.h"

#include <QCoreApplication>

namespace tomelet {

std::shared_ptr<ObjectMover> ObjectMovements::start(ObjectMover::Setup setup,
                                                    DoneActionPoster postDoneAction) {
    if (moving(setup.found.object->name())) return nullptr;
    auto ended = [this, post = std::move(postDoneAction)](ObjectMover& mover) {
        // Removes by identity, so another mover is never taken out by mistake; after stopAll the
        // list is already empty and nothing matches.
        std::erase_if(active_, [&mover](const auto& active) { return active.get() == &mover; });
        if (mover.doneAction().empty() || !post) return;
        // Never inside the step or the stop that ended the movement: the object may be
        // going away with its page.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [post, script = mover.doneAction()] { post(script); },
            Qt::QueuedConnection);
    };
    // The list owns the mover from here until its end callback erases it; the caller gets a second
    // shared reference.
    auto mover = std::make_shared<ObjectMover>(std::move(setup), *clock_, std::move(ended));
    active_.push_back(mover);
    // Starting only arms a zero-delay timer, so the first step, and any end, come after this
    // function returns.
    mover->start();
    return mover;
}

bool ObjectMovements::stop(std::string_view objectName) {
    const auto found = find(objectName);
    if (found == active_.end()) return false;
    // This copy keeps the mover alive while its end erases it from active_, which `found` points
    // into.
    const std::shared_ptr<ObjectMover> mover = *found;
    mover->stop();
    return true;
}

void ObjectMovements::stopAll() {
    // The list is emptied before any stop, so end callbacks that erase from it find nothing and
    // the loop's vector is never changed under it.
    const std::vector<std::shared_ptr<ObjectMover>> stopped = std::move(active_);
    // Makes the moved-from vector surely empty.
    active_.clear();
    for (const auto& mover : stopped)
        mover->stop();
}

bool ObjectMovements::moving(std::string_view objectName) const {
    return std::any_of(active_.begin(), active_.end(), [objectName](const auto& mover) {
        return equalsIgnoreCase(mover->objectName(), objectName);
    });
}

std::vector<std::shared_ptr<ObjectMover>>::iterator
ObjectMovements::find(std::string_view objectName) {
    return std::find_if(active_.begin(), active_.end(), [objectName](const auto& mover) {
        return equalsIgnoreCase(mover->objectName(), objectName);
    });
}

ObjectMovements& objectMovements() {
    // Never destroyed: a movement left at exit must not outlive the timers' event loop.
    static auto* movements = new ObjectMovements;
    return *movements;
}

} // namespace tomelet
