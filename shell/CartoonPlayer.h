#pragma once

#include "services/media/MediaPlayback.h"

#include <functional>

class QWidget;

namespace tomelet {

// Draws a cartoon over `window`: a worker thread walks its way and sleeps between frames, and
// hands each frame and place to the user-interface thread, which moves a sprite widget that
// shows the frame's opaque pixels over whatever lies below. Returns what stops the worker
// (waiting for it) and removes the sprite.
std::function<void()> startCartoon(QWidget* window, CartoonRequest request,
                                   std::function<void()> ended);

} // namespace tomelet
