#pragma once

#include "objects/core/ObjectCommands.h"
#include "objects/movement/ObjectMovements.h"

namespace tomelet {

class CommandRegistry;
class Interpreter;

// What the movement commands need of the player besides the objects: the interpreter whose
// messages a waiting movement keeps flowing, and the window that runs done actions.
struct MovementHost {
    Interpreter& interpreter;
    ObjectMovements::DoneActionPoster postDoneAction;
};

// MoveObjectAlongPath and StopMovingObject.
void bindMovementCommands(CommandRegistry& registry, ObjectPlaces places, MovementHost host);

} // namespace tomelet
