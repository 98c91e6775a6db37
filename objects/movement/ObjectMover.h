#pragma once

#include "objects/core/FindObject.h"
#include "objects/movement/MovementPath.h"
#include "objects/movement/ObjectClock.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tomelet {

class TTLPageList;
class TTomeletObj;

// One object travelling along a path: two pixels along the longer axis per step, a pause of
// the movement's speed after each. Steps run on the GUI thread, paced by the object clock; a
// step that falls late catches up, so the object keeps its pace on a busy machine.
class ObjectMover : public std::enable_shared_from_this<ObjectMover> {
public:
    struct Setup {
        ObjectReference found;
        TTLPageList* pages = nullptr;
        std::vector<QPoint> points;
        int speed = 15;
        MovementOptions options;
        std::string doneAction;
    };
    // `ended` hears once that the movement is over, with its done action (maybe empty).
    ObjectMover(Setup setup, ObjectClock& clock, std::function<void(ObjectMover&)> ended);
    ~ObjectMover();
    ObjectMover(const ObjectMover&) = delete;
    ObjectMover& operator=(const ObjectMover&) = delete;

    // The first step comes as soon as the GUI thread is free.
    void start();
    // Ends the movement now: back to the start when asked, then the done action.
    void stop();

    const std::string& objectName() const { return objectName_; }
    const std::string& doneAction() const { return doneAction_; }
    bool finished() const { return finished_; }
    // The hot spot's position.
    QPoint position() const { return position_; }

private:
    void tick();
    // One step towards the current target, after passing targets already reached; false when
    // the path is done.
    bool step();
    // Takes the next point in the current direction as the target; false at the path's end
    // (in loop mode the direction turns instead).
    bool nextTarget();
    void aimAtTarget();
    void moveObjectTo(QPoint topLeft);
    void finish();

    QPointer<TTomeletObj> object_;
    QPointer<QWidget> holder_;
    int pageIndex_;
    QPointer<TTLPageList> pages_;
    std::string objectName_;
    QPoint start_;
    QPoint hotSpotOffset_;
    std::vector<QPoint> points_;
    int speed_;
    MovementOptions options_;
    std::string doneAction_;

    int target_ = -1;
    int direction_ = 1;
    QPoint position_;
    QPointF exact_;
    QPointF increment_;
    // Steps taken towards the current target, and how many reach it.
    std::int64_t stepsToTarget_ = 0;
    std::int64_t stepsTaken_ = 0;

    ObjectClock& clock_;
    std::unique_ptr<SingleShotTimer> timer_;
    // When the pace started and how many steps were taken since.
    std::int64_t paceStart_ = 0;
    std::int64_t pacedSteps_ = 0;
    std::function<void(ObjectMover&)> ended_;
    bool finished_ = false;
    // Hears the object's end, and forgets it with the mover.
    QObject objectWatch_;
};

} // namespace tomelet
