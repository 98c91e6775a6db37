/*
 * Decides how Run starts a program: through a shell for console commands, as a replacement command
 * from the program table, as the located program itself, or through xdg-open for a document.
 * planLaunch strips quotes and outer blanks from the program name, splits the parameters as a
 * Windows program would, and tries these cases in that order. locate looks for a bare name beside
 * the player, then on PATH, then among the extracted files.
 */
#include "services/programs/LaunchPlan.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "services/programs/CommandLineWords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tomelet {
namespace {

// Each name sits between dots, so that listed can match whole names by searching for ".NAME.".
constexpr std::string_view ConsoleCommands =
    ".DIR.COPY.DEL.TYPE.VER.ERASE.TREE.CHCP.CHDIR.CD.DATE.MKDIR.MD.RENAME.REN.RMDIR.RD.TIME.VOL.";
constexpr std::string_view ProgramExtensions = ".EXE.COM.BAT.LNK.PIF.URL.SCR.MSI.HLP.CHM.";

// Empty names and names containing a dot never match. Example: "CD" is found as ".CD.", but "C" is
// not found.
bool listed(std::string_view list, std::string_view upperName) {
    return !upperName.empty() && upperName.find('.') == std::string_view::npos
               ? list.find("." + std::string(upperName) + ".") != std::string_view::npos
               : false;
}

bool isExecutableFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

bool onSearchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // With PATH unset, a fixed default list of folders is searched.
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // Empty entries are skipped rather than read as the current folder.
        if (!folder.empty() && isExecutableFile(std::string(folder) + "/" + name)) return true;
        if (colon == std::string_view::npos) return false;
        folders.remove_prefix(colon + 1);
    }
}

// A program with a folder is taken as written; one without is looked for beside the player,
// then on the search path, then among the extracted files.
std::string locate(std::string_view program, const LaunchPlaces& places) {
    // A backslash, slash or colon anywhere counts as a folder, and the path is resolved as the
    // publication wrote it.
    if (program.find_first_of("\\/:") != std::string_view::npos)
        return resolvePublicationPath(program);
    const std::string name = toNativePath(program);
    if (!places.programFolder.empty() && isExecutableFile(places.programFolder + "/" + name))
        return places.programFolder + "/" + name;
    // A name found on PATH is kept bare, so that posix_spawnp finds it there again.
    if (onSearchPath(name)) return name;
    if (!places.extractionFolder.empty() && isExecutableFile(places.extractionFolder + "/" + name))
        return places.extractionFolder + "/" + name;
    // When found nowhere, the bare name is returned as it stands.
    return name;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

} // namespace

bool isConsoleCommand(std::string_view program) {
    return listed(ConsoleCommands, upper(program));
}

LaunchPlan planLaunch(std::string_view program, std::string_view parameters,
                      const ProgramTable& table, const LaunchPlaces& places) {
    std::string inspected;
    for (char c : program)
        if (c != '"') inspected += c;
    while (!inspected.empty() && std::isspace(static_cast<unsigned char>(inspected.front())))
        inspected.erase(inspected.begin());
    while (!inspected.empty() && std::isspace(static_cast<unsigned char>(inspected.back())))
        inspected.pop_back();

    LaunchPlan plan;
    const std::vector<std::string> words = splitCommandLineWords(parameters);
    if (isConsoleCommand(inspected)) {
        const auto equivalent = table.equivalent(inspected);
        std::string command = equivalent ? joined(equivalent->words) : lower(inspected);
        // The parameters reach the shell unsplit, and the shell does its own word splitting.
        if (!parameters.empty()) command += " " + std::string(parameters);
        plan.arguments = {"/bin/sh", "-c", command};
        plan.consoleCommand = true;
        return plan;
    }
    const std::string_view fileName = programFileName(inspected);
    if (const auto equivalent = table.equivalent(fileName)) {
        plan.arguments = equivalent->words;
        // When runsTheProgram is set, the located program follows the replacement's words, and the
        // parameter words come after it.
        if (equivalent->runsTheProgram) plan.arguments.push_back(locate(inspected, places));
        plan.arguments.insert(plan.arguments.end(), words.begin(), words.end());
        return plan;
    }
    const std::string located = locate(inspected, places);
    const std::string extension = upper(extractFileExt(fileName));
    // The program runs directly when it has no extension, has a program extension, or is an
    // executable file. Example: a "notes.txt" that is not executable becomes a document.
    if (extension.empty() || listed(ProgramExtensions, extension.substr(1)) ||
        isExecutableFile(located)) {
        plan.arguments = {located};
        plan.arguments.insert(plan.arguments.end(), words.begin(), words.end());
        return plan;
    }
    plan.document = true;
    plan.documentPath = located;
    std::string target = located;
    if (extension == ".HTM" || extension == ".HTML") {
        std::error_code error;
        target = "file://" + std::filesystem::absolute(located, error).string();
    }
    plan.arguments = {"xdg-open", target};
    return plan;
}

} // namespace tomelet
