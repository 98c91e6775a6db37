#pragma once

#include "services/programs/ForeignWindows.h"

#include <functional>

namespace tomelet {

// A place in the page where another program's window lives: a window of the player's own,
// inside a rectangle object, that the program's window is put into.
class ProgramHost {
public:
    virtual ~ProgramHost() = default;

    // The window the program's window goes into.
    virtual ForeignWindow window() = 0;
    // Its width and height; x and y are 0.
    virtual WindowGeometry area() const = 0;
    // The program's window is inside: the host lays what it shows over the window (the
    // cover of the size grip) on top again.
    virtual void embedded() = 0;

    // Called when the rectangle's size changed, so that the program's window follows.
    std::function<void()> resized;
};

} // namespace tomelet
