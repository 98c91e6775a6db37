// Runs an action script or a publication text without a window:
//   tomelet-script FILE [ARG...]   the parameters form [CommandLine]; exit code [AppExitCode];
//                                  alerts on standard output, error reports on standard error
//   tomelet-script --publication PUBLICATION FILE [ARG...]
//                                  the script runs in the publication's pages, shown offscreen
//   tomelet-script --list-commands which built-in commands this build carries out

#include "package/InputStream.h"
#include "platform/Paths.h"
#include "tools/FileInputStream.h"
#include "tools/ScriptRunner.h"
#include "tools/script/HostedPages.h"

#include <filesystem>
#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view Usage =
    "usage: tomelet-script FILE [ARG...]\n"
    "       tomelet-script --publication PUBLICATION FILE [ARG...]\n"
    "       tomelet-script --list-commands\n"
    "FILE is an action script or a publication text (RUNTIME.PUB). The ARGs form\n"
    "[CommandLine]; the exit code is the value of [AppExitCode]. AlertBox prints\n"
    "\"Title: Message\" on standard output; error reports go to standard error.\n"
    "With --publication, FILE runs as a script of the publication text PUBLICATION\n"
    "once its start page shows, offscreen: its pages, objects and page commands work;\n"
    "other dialogs and error reports print on standard error.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << Usage;
        return 2;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::cout << Usage;
        return 0;
    }
    if (first == "--publication") {
        if (argc < 4) {
            std::cerr << Usage;
            return 2;
        }
        return tomelet::runScriptOnPages(
            {argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc)}, argc, argv);
    }
    tomelet::ScriptRunner runner(std::cout, std::cerr);
    if (first == "--list-commands") {
        const std::string listing = runner.registry().implementationListing();
        std::cout << listing;
        if (!listing.empty() && listing.back() != '\n') std::cout << '\n';
        return 0;
    }

    const std::filesystem::path file = argv[1];
    std::string text;
    try {
        text = tomelet::readWholeFile(file);
    } catch (const tomelet::StreamError& error) {
        std::cerr << "tomelet-script: " << file.string() << ": " << error.what() << '\n';
        return 2;
    }
    std::string error;
    if (!runner.load(text, error)) {
        std::cerr << "tomelet-script: " << file.string() << ": " << error << '\n';
        return 2;
    }
    runner.setCommandLine(tomelet::toPublicationPath(std::filesystem::absolute(file).string()),
                          std::vector<std::string>(argv + 2, argv + argc));
    return runner.run();
}
