#pragma once

#include "services/programs/LaunchPlan.h"
#include "services/programs/ProgramTable.h"

#include <functional>
#include <memory>
#include <string>

namespace tomelet {

class CommandRegistry;
class Interpreter;
class ProgramHost;
class RunningPrograms;
struct CommandCall;

// What the commands that run other programs need of the player.
struct ProgramCommandsHost {
    Interpreter& interpreter;
    RunningPrograms& programs;
    ProgramTable table;
    LaunchPlaces places;
    // The publication's executable file name without folder and extension (ExecuteAddOn).
    std::string publicationName;
    // The publication's text for a target that cannot be opened (InternetLink).
    std::function<std::string()> internetErrorText;
    // A host for a program's window inside the rectangle object the call's first argument
    // names, its bottom-right corner covered when `coverSizeGrip`; null, with [LastError]
    // saying why, when there is no such rectangle or it cannot take a window.
    std::function<std::shared_ptr<ProgramHost>(CommandCall& call, bool coverSizeGrip)> hostIn;
};

// Run, RunInRectangle, DOSCommand, ExecuteAddOn, InternetLink, IsAppRunning, CloseApp and the
// commands that act on other programs' windows.
void bindProgramCommands(CommandRegistry& registry, ProgramCommandsHost host);

} // namespace tomelet
