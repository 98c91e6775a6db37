/*
 * The callback sums bytes in its own counter, pumps once BytesBetweenPumps is reached, then
 * restarts; run must outlive it.
 */
#include "commands/PumpingProgress.h"

#include "engine/ScriptRun.h"

namespace tomelet {

ReadProgress pumpingProgress(ScriptRun& run) {
    return [&run, sincePump = std::size_t{0}](std::size_t count) mutable {
        sincePump += count;
        if (sincePump < BytesBetweenPumps) return;
        sincePump = 0;
        run.handleWaitingMessages();
    };
}

} // namespace tomelet
