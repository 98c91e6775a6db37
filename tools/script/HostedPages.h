#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tomelet {

// A script run as the script of a publication whose pages show offscreen.
struct HostedPagesRun {
    // A publication text as the player reads it; lines may also end in "\n" alone.
    std::filesystem::path publication;
    std::filesystem::path script;
    // What follows the file in [CommandLine].
    std::vector<std::string> parameters;
};

// Builds the publication's window with the player's own pages, objects and commands on the
// offscreen platform, lets it show its start page (its start-up action included), then runs
// the script in it and everything that follows from it at once, without waiting for timers.
// AlertBox prints on standard output as without pages; the other dialogs and the error
// reports show as the player shows them where nobody can answer: on standard error. Returns
// the exit code ([AppExitCode], or 2 when the files cannot be read).
int runScriptOnPages(const HostedPagesRun& run, int& argc, char** argv);

} // namespace tomelet
