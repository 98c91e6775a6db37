#pragma once

#include "services/programs/KeySequence.h"

#include <vector>

namespace tomelet {

// Types the strokes into the player's own window: each reaches whatever has the keyboard
// there, as the user's keys would, on every window system.
void typeIntoPublication(const std::vector<KeyStroke>& strokes);

} // namespace tomelet
