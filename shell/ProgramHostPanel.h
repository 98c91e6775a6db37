#pragma once

#include "services/programs/ProgramHost.h"

#include <memory>
#include <string>

namespace tomelet {

class TTomeletObj;

// A panel inside a rectangle object for another program's window: inset by the rectangle's
// border, in its fill colour, on the X display the player's window is on. It goes with the
// page the rectangle is on. Null, with `error` saying why, where the object is not a
// rectangle or the player's window is not on an X display.
std::shared_ptr<ProgramHost> createProgramHostPanel(TTomeletObj& rectangle, bool coverSizeGrip,
                                                    std::string& error);

} // namespace tomelet
