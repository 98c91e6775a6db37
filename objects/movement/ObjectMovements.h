#pragma once

#include "objects/movement/ObjectMover.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// Every movement under way, one per object name. Page changes and the publication's close
// stop them all.
class ObjectMovements {
public:
    // Posts a movement's done action to the publication window.
    using DoneActionPoster = std::function<void(const std::string& script)>;

    ObjectClock& clock() const { return *clock_; }
    // The player's movements follow the GUI thread's clock; tests give one they advance.
    void setClock(ObjectClock& clock) { clock_ = &clock; }

    // Starts a movement unless one of an object of that name is under way; none then.
    std::shared_ptr<ObjectMover> start(ObjectMover::Setup setup, DoneActionPoster postDoneAction);
    // False when no object of that name moves.
    bool stop(std::string_view objectName);
    // Each movement still restores its object and posts its done action.
    void stopAll();
    bool moving(std::string_view objectName) const;
    std::size_t activeCount() const { return active_.size(); }

private:
    std::vector<std::shared_ptr<ObjectMover>>::iterator find(std::string_view objectName);

    std::vector<std::shared_ptr<ObjectMover>> active_;
    ObjectClock* clock_ = &guiObjectClock();
};

// The process's movements.
ObjectMovements& objectMovements();

} // namespace tomelet
