#pragma once

#include "engine/CommandCall.h"

#include <chrono>
#include <functional>

namespace tomelet {

class CommandRegistry;
class PointerDevice;
struct PagePoint;

// Waits without handling messages.
using Pause = std::function<void(std::chrono::milliseconds)>;

// Moves the pointer from where it is to `target` in steps of about 8 pixels, pausing 15
// milliseconds after each; a distance below 8 pixels is one jump.
void movePointerInSteps(PointerDevice& device, PagePoint target, const Pause& pause);

void systemInfoCommand(CommandCall& call);
// Without a device (a player without a window) the pointer commands report that they are
// not available here.
void setMousePosCommand(CommandCall& call, PointerDevice* device, const Pause& pause);
void getMousePosCommand(CommandCall& call, const PointerDevice* device);
void clickMouseCommand(CommandCall& call, PointerDevice* device);

// The pointer commands use the device installed when they run (platform/PointerDevice.h).
void bindSystemCommands(CommandRegistry& registry);

} // namespace tomelet
