/*
 * Implements SystemInfo and the mouse commands. SystemInfo reads an environment variable when its
 * name contains "%", and otherwise expands an engine variable. The mouse commands ask
 * pointerDevice() on each call; without a device they report CommandNotAvailableCode and change no
 * variable. SetMousePos goes through movePointerInSteps, which glides the pointer in small paced
 * steps instead of jumping.
 */
#include "commands/SystemCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/IntegerArgument.h"
#include "engine/ScriptRun.h"
#include "engine/VariableExpansion.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/PointerDevice.h"
#include "platform/PrivateTempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace tomelet {

namespace {

// With 8 pixels a step and 15 ms after each, a 100-pixel move takes 12 steps, about 180 ms.
constexpr std::chrono::milliseconds StepPause(15);
constexpr int PixelsPerStep = 8;

void reportNoPointer(CommandCall& call) {
    call.run.ReportError(CommandNotAvailableCode,
                         call.command.name +
                             " is not available: this player has no window, so no mouse pointer.");
}

// One coordinate of a step: rounded, and never beyond the target.
int stepCoordinate(double running, int target, int distance) {
    // The clamp is chosen by the direction of travel, so rounding can never carry a step past the
    // target.
    const int rounded = static_cast<int>(std::lround(running));
    return distance >= 0 ? std::min(rounded, target) : std::max(rounded, target);
}

void sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

// A native folder as Windows writes its folder variables: without the closing separator.
std::string folderValue(const std::string& nativeFolder) {
    std::string folder = toPublicationPath(nativeFolder);
    // A trailing separator is removed, but a lone "/" is kept as the root.
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

// Windows compares environment names without case and always defines its folder and user
// variables; publications build paths on them ("%TEMP%\\order.txt"), so where this system
// lacks one the matching Linux value stands in.
std::optional<std::string> environmentValue(const std::string& name) {
    const std::string native = toUtf8(name);
    // An exact-case match comes first; then environ is scanned without case, and its first
    // matching entry wins.
    if (const char* value = std::getenv(native.c_str())) return fromUtf8(value);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view definition = *entry;
        const std::size_t equals = definition.find('=');
        if (equals != std::string_view::npos &&
            equalsIgnoreCase(definition.substr(0, equals), native))
            return fromUtf8(definition.substr(equals + 1));
    }
    // These fallbacks apply only when no variable of the name exists in any case. USERPROFILE and
    // USERNAME recurse once, to HOME and USER, which have no fallback of their own, so the
    // recursion ends.
    const std::string windowsName = upper(name);
    if (windowsName == "TEMP" || windowsName == "TMP") return folderValue(privateTempFolder());
    if (windowsName == "APPDATA") return folderValue(configFolder());
    if (windowsName == "LOCALAPPDATA") return folderValue(dataFolder());
    if (windowsName == "USERPROFILE") return environmentValue("HOME");
    if (windowsName == "USERNAME") return environmentValue("USER");
    return std::nullopt;
}

} // namespace

void movePointerInSteps(PointerDevice& device, PagePoint target, const Pause& pause) {
    const PagePoint start = device.position();
    const int dx = target.x - start.x;
    const int dy = target.y - start.y;
    // The larger axis sets the count by integer division. For dx = 100 and dy = -30 that is 12
    // steps of about 8.33 and -2.5 pixels; a distance under 8 pixels makes one direct move.
    const int steps = std::max(std::abs(dx), std::abs(dy)) / PixelsPerStep;
    if (steps == 0) {
        device.moveTo(target);
        return;
    }
    double x = start.x;
    double y = start.y;
    PagePoint reached = start;
    for (int step = 0; step < steps; ++step) {
        x += static_cast<double>(dx) / steps;
        y += static_cast<double>(dy) / steps;
        reached = {stepCoordinate(x, target.x, dx), stepCoordinate(y, target.y, dy)};
        device.moveTo(reached);
        pause(StepPause);
    }
    // The rounded last step can stop a pixel short of the target, so a final move lands exactly on
    // it.
    if (!(reached == target)) device.moveTo(target);
}

void systemInfoCommand(CommandCall& call) {
    const std::string& name = call.arguments.values[0];
    std::string value;
    // Every "%" is removed, so "%TEMP%" looks up TEMP; an undefined name assigns the empty string.
    if (name.find('%') != std::string::npos) {
        std::string variable = name;
        std::erase(variable, '%');
        value = environmentValue(variable).value_or(std::string());
    } else {
        value = call.variables.ExpandVariables(BracketName(name));
    }
    // The result variable is always assigned, even when empty.
    call.variables.SetVariable(call.arguments.values[1], value);
}

void setMousePosCommand(CommandCall& call, PointerDevice* device, const Pause& pause) {
    if (!device) {
        reportNoPointer(call);
        return;
    }
    movePointerInSteps(
        *device,
        {integerArgument(call.arguments.values[0]), integerArgument(call.arguments.values[1])},
        pause);
}

void getMousePosCommand(CommandCall& call, const PointerDevice* device) {
    if (!device) {
        reportNoPointer(call);
        return;
    }
    const PagePoint position = device->position();
    // Both coordinates are written as decimal text, x into the first variable and y into the
    // second.
    call.variables.SetVariable(call.arguments.values[0], std::to_string(position.x));
    call.variables.SetVariable(call.arguments.values[1], std::to_string(position.y));
}

void clickMouseCommand(CommandCall& call, PointerDevice* device) {
    if (!device) {
        reportNoPointer(call);
        return;
    }
    device->clickLeftButton();
}

void bindSystemCommands(CommandRegistry& registry) {
    registry.bind(CommandId::SystemInfo, systemInfoCommand);
    // The device is looked up on every call, not when binding, and the real sleep paces the steps.
    registry.bind(CommandId::SetMousePos,
                  [](CommandCall& call) { setMousePosCommand(call, pointerDevice(), sleep); });
    registry.bind(CommandId::GetMousePos,
                  [](CommandCall& call) { getMousePosCommand(call, pointerDevice()); });
    registry.bind(CommandId::ClickMouse,
                  [](CommandCall& call) { clickMouseCommand(call, pointerDevice()); });
}

} // namespace tomelet
