#pragma once

#include "services/programs/LaunchPlan.h"
#include "services/programs/ProgramTable.h"

#include <functional>
#include <string>

namespace tomelet {

class CommandRegistry;
class Interpreter;
class RunningPrograms;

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
};

// Run, DOSCommand, ExecuteAddOn, InternetLink, IsAppRunning, CloseApp and the commands that
// act on other programs' windows.
void bindProgramCommands(CommandRegistry& registry, ProgramCommandsHost host);

} // namespace tomelet
