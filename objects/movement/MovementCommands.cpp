/*
 * Binds the MoveObjectAlongPath and StopMovingObject commands to the process-wide movement list. A
 * move finds its object and reads the path, speed, options and done action from arguments 2 to 5.
 * It then starts a mover and, in Wait mode, keeps messages flowing until the mover ends or the
 * interpreter is interrupted. Done actions reach the host only through a weak link to a poster
 * that the bound command keeps alive.
 */
#include "objects/movement/MovementCommands.h"

#include "engine/ActionEval.h"
#include "engine/CommandRegistry.h"
#include "engine/InputLock.h"
#include "engine/VariableStore.h"
#include "objects/core/ObjectLookup.h"
#include "objects/core/TTomeletObj.h"
#include "platform/MessagePump.h"

#include <chrono>

namespace tomelet {
namespace {

// Keeps the publication's messages flowing until the movement is over; a script stopped or a
// player ending meanwhile ends the movement too.
void waitForMovement(Interpreter& interpreter, ObjectMover& mover) {
    const std::uint32_t generation = interpreter.generation();
    MessagePump& pump = interpreter.pump();
    const auto over = [&] {
        return mover.finished() || interpreter.stopFlag() ||
               interpreter.generation() != generation || pump.terminated();
    };
    // The lock lives until the function returns, so it covers the final stop as well.
    const InputLock lock(interpreter.host(), interpreter.suspendCount() > 0);
    // Each wait lasts at most a second, after which `over` is checked again.
    while (!over())
        pump.waitUntil(MessagePump::Clock::now() + std::chrono::seconds(1), over);
    // Ends a mover that is still running when the wait ended for another reason; once a mover has
    // finished, a further stop does nothing.
    mover.stop();
}

void moveObjectAlongPath(CommandCall& call, const ObjectPlaces& places, const MovementHost& host,
                         const ObjectMovements::DoneActionPoster& post) {
    const ObjectReference found = findOrReport(call, places);
    // An object that is not found starts nothing.
    if (!found) return;
    call.variables.SetLastError("");
    const MovementOptions options = readMovementOptions(call.arguments[4]);
    const std::shared_ptr<ObjectMover> mover =
        objectMovements().start({found, &places.pages, readMovementPath(call.arguments[2]),
                                 readMovementSpeed(call.arguments[3]), options, call.arguments[5]},
                                post);
    // start returns null when an object of that name already moves, so no wait happens then;
    // because readMovementOptions tests Loop first, a text holding both Loop and Wait never waits.
    if (mover && options.mode == MovementOptions::Mode::Wait)
        waitForMovement(host.interpreter, *mover);
}

void stopMovingObject(CommandCall& call, const ObjectPlaces& places) {
    const std::string& name = call.arguments[1];
    // An empty name stops every movement under way.
    if (name.empty()) {
        objectMovements().stopAll();
    } else if (!objectMovements().stop(name) && !findOrReport(call, places)) {
        return;
    }
    call.variables.SetLastError("");
}

} // namespace

void bindMovementCommands(CommandRegistry& registry, ObjectPlaces places, MovementHost host) {
    // Done actions of movements that outlive this binding (the publication was replaced or
    // the player is ending) go nowhere.
    const auto poster = std::make_shared<ObjectMovements::DoneActionPoster>(host.postDoneAction);
    // Each done action first checks through the weak link that the shared poster still lives.
    const ObjectMovements::DoneActionPoster post =
        [weak = std::weak_ptr(poster)](const std::string& script) {
            if (const auto alive = weak.lock()) (*alive)(script);
        };
    // poster is captured only to keep it alive for as long as this command stays bound.
    registry.bind(CommandId::MoveObjectAlongPath, [places, host, poster, post](CommandCall& call) {
        moveObjectAlongPath(call, places, host, post);
    });
    registry.bind(CommandId::StopMovingObject,
                  [places](CommandCall& call) { stopMovingObject(call, places); });
}

} // namespace tomelet
