#pragma once

#include "platform/FileIO.h"

#include <cstddef>

namespace tomelet {

class ScriptRun;

// Often enough that the window answers within a fraction of a second even on a slow disk,
// seldom enough that pumping costs nothing next to the reading.
inline constexpr std::size_t BytesBetweenPumps = 8 << 20;

// The progress of a command's long read: after every BytesBetweenPumps bytes the run handles
// the messages waiting for the window, so that reading a large file does not freeze it.
ReadProgress pumpingProgress(ScriptRun& run);

} // namespace tomelet
