#pragma once

#include <functional>
#include <string>

namespace tomelet {

class CommandRegistry;
class RunningPrograms;
struct CommandCall;

// What the commands acting on other programs' windows need of the player.
struct AppWindowCommandsHost {
    RunningPrograms& programs;
    // Starts a program that a command must reach but that does not run yet, and waits until
    // it shows its window or settles.
    std::function<void(CommandCall& call, const std::string& program)> startProgram;
};

// SendKeys, SendMenuCommand, DropFile, SetWindowPos, GetWindowPos, BringAppToFront,
// SendAppToBack, DisableApp and EnableApp. An application is named by the number Run gave it,
// by the file name of a program the publication started, or by the file name of any running
// program.
void bindAppWindowCommands(CommandRegistry& registry, AppWindowCommandsHost host);

} // namespace tomelet
