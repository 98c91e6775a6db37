#include "platform/ProgramModules.h"

#include "BuildFolders.h"
#include "platform/SafePaths.h"

#include <iostream>
#include <sys/stat.h>
#include <vector>

namespace tomelet {

namespace fs = std::filesystem;

namespace {

// Where the build puts its programs and modules, inside the build tree.
constexpr const char* BuildModuleFolder = "bin";

// The build tree is recognised by its folder's device and inode, not by its path, so that a
// player names no folder but the installed one, and a folder of the same name made elsewhere
// (any user may make /tmp/...) is not the build tree.
FolderIdentity thisBuildTree() {
    return {TOMELET_BUILD_TREE_DEVICE, TOMELET_BUILD_TREE_INODE};
}

// The folder of the build tree that holds `program`, if it lies in one.
std::optional<fs::path> buildTreeHolding(const fs::path& program, const FolderIdentity& tree) {
    for (fs::path folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0 && status.st_dev == tree.device &&
            status.st_ino == tree.inode)
            return folder;
        if (folder == folder.root_path()) break;
    }
    return std::nullopt;
}

// Why `base`/`name` must not be loaded: it, or a folder from `base` down to it, can be
// changed by someone other than the player's user and root. Empty when it may be loaded.
std::string refusalOf(const fs::path& base, const fs::path& name) {
    fs::path path = base;
    std::vector<fs::path> steps{base};
    for (const fs::path& part : name) {
        path /= part;
        steps.push_back(path);
    }
    for (const fs::path& step : steps) {
        struct stat status {};
        if (::stat(step.c_str(), &status) != 0) return {};
        if (changeableByOthers(status))
            return path.string() + " is not loaded: another user can change " + step.string();
    }
    return {};
}

// The player itself installed under another prefix (<prefix>/lib/tomelet/tomelet, as a Debian
// package unpacked into a scratch root or /opt leaves it): its own folder is its installed
// folder. A packed publication is named after itself and lies where its user put it, so this
// never makes a publication's folder a source of modules.
std::optional<fs::path> relocatedInstallation(const fs::path& program) {
    const fs::path folder = program.parent_path();
    if (program.filename() != "tomelet" || folder.filename() != "tomelet" ||
        folder.parent_path().filename() != "lib")
        return std::nullopt;
    return folder;
}

bool isThere(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace

std::string chooseProgramModule(std::string_view fileName, const fs::path& program,
                                std::optional<FolderIdentity> buildTree,
                                const fs::path& installedFolder, std::string& refusal) {
    std::vector<fs::path> folders;
    if (buildTree)
        if (const std::optional<fs::path> tree = buildTreeHolding(program, *buildTree))
            folders.push_back(*tree / BuildModuleFolder);
    if (const std::optional<fs::path> relocated = relocatedInstallation(program))
        folders.push_back(*relocated);
    folders.push_back(installedFolder);
    for (const fs::path& folder : folders) {
        if (!isThere(folder / fileName)) continue;
        refusal = refusalOf(folder, fileName);
        return refusal.empty() ? (folder / fileName).string() : std::string();
    }
    return (installedFolder / fileName).string();
}

std::string findProgramModule(std::string_view fileName) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    std::string refusal;
    std::string chosen = chooseProgramModule(fileName, error ? fs::path() : program,
                                             thisBuildTree(), TOMELET_INSTALLED_FOLDER, refusal);
    if (!refusal.empty()) std::cerr << "tomelet: " << refusal << '\n';
    return chosen;
}

} // namespace tomelet
