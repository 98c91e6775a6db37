#pragma once

#include "services/programs/ProgramTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

// Where programs named without a folder are looked for besides the search path.
struct LaunchPlaces {
    std::string programFolder;    // the player executable's folder, searched first
    std::string extractionFolder; // the package's extracted files, searched last
};

// How a program a publication names is started here.
struct LaunchPlan {
    // The program and its arguments; arguments[0] is a path, or a name the search path finds.
    std::vector<std::string> arguments;
    // One of the console interpreter's own commands, run by the shell: never "already
    // running", and its window is never looked for.
    bool consoleCommand = false;
    // A document, opened by the desktop's program for its kind: its path.
    bool document = false;
    std::string documentPath;
};

// The console interpreter's own commands, upper-case: only these are run by the shell.
bool isConsoleCommand(std::string_view program);

// Classifies `program` as written (blanks around it removed, its double quotes ignored):
// a console command runs as "/bin/sh -c" with the table's command for it and the parameters;
// a program the table names runs as the table says; a program (an executable file, a name
// without extension or with one of the Windows program extensions) runs with the parameters
// split into words; anything else is a document opened with xdg-open (".htm" and ".html"
// as a file:// address), the parameters dropped, as xdg-open takes one target.
LaunchPlan planLaunch(std::string_view program, std::string_view parameters,
                      const ProgramTable& table, const LaunchPlaces& places);

} // namespace tomelet
