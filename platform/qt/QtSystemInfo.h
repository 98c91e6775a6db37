#pragma once

#include "platform/LinuxSystemInfo.h"

namespace tomelet {

// The primary screen's size and depth; all 0 when the window system has no screen. Needs the
// application object.
ScreenMeasure measurePrimaryScreen();

} // namespace tomelet
