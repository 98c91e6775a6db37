// The program a packed publication starts with. It runs the player on the publication (its
// own file), after checking that the player and every library the player needs are there:
// where they are missing it says what to install, instead of the system loader's "cannot
// open shared object file". It needs nothing but the C library, so it starts everywhere.

#include "platform/ElfNeededLibraries.h"
#include "platform/ProgramModules.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Said on standard error, and in a window where the desktop started the publication without
// a terminal and one of the usual message programs is there.
void tell(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    const char* display = std::getenv("DISPLAY");
    if (isatty(STDERR_FILENO) || display == nullptr || *display == '\0') return;
    for (const char* shower : {"zenity", "kdialog", "xmessage"}) {
        std::vector<std::string> words{shower};
        if (std::strcmp(shower, "zenity") == 0)
            words.insert(words.end(), {"--error", "--no-markup", "--text=" + text});
        else if (std::strcmp(shower, "kdialog") == 0)
            words.insert(words.end(), {"--error", text});
        else
            words.insert(words.end(), {"-center", text});
        std::vector<char*> arguments;
        for (std::string& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        pid_t child = 0;
        if (::posix_spawnp(&child, shower, nullptr, nullptr, arguments.data(), environ) != 0)
            continue;
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return;
    }
}

// The first library the player needs that the system's loader cannot load here.
std::optional<std::string> missingLibrary(const fs::path& player) {
    const std::optional<std::vector<std::string>> needed = tomelet::elfNeededLibraries(player);
    if (!needed) return std::nullopt;
    for (const std::string& library : *needed)
        if (::dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL) == nullptr) return library;
    return std::nullopt;
}

// The build's player for the build's launcher, else the installed one; never one that another
// user could change.
fs::path chosenPlayer(const fs::path& self, std::string& refusal) {
    const fs::path buildPlayer = TOMELET_BUILD_PLAYER;
    std::optional<tomelet::FolderIdentity> buildTree;
    struct stat status {};
    if (!buildPlayer.empty() &&
        ::stat(buildPlayer.parent_path().parent_path().c_str(), &status) == 0)
        buildTree = tomelet::FolderIdentity{status.st_dev, status.st_ino};
    return tomelet::chooseProgramModule("tomelet", buildPlayer.empty() ? self : buildPlayer,
                                        buildTree, TOMELET_INSTALLED_FOLDER, refusal);
}

} // namespace

int main(int argc, char** argv) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "%s: cannot find its own file: %s\n", argv[0],
                     error.message().c_str());
        return 1;
    }
    const std::string name = self.filename().string();
    std::string refusal;
    const fs::path player = chosenPlayer(self, refusal);
    if (!refusal.empty()) {
        tell(name + ": " + refusal);
        return 1;
    }
    const std::string advice = " Install the Debian package \"tomelet\" (apt install tomelet), or "
                               "ask the publication's author for a standalone build.";
    if (!fs::exists(player, error)) {
        tell(name +
             " is a Tomelet publication, and the Tomelet player that plays it is not "
             "installed here." +
             advice);
        return 1;
    }
    if (const std::optional<std::string> missing = missingLibrary(player)) {
        tell(name +
             " is a Tomelet publication, and the libraries of the Tomelet player that "
             "plays it are not all installed here (" +
             *missing + " is missing)." + advice);
        return 1;
    }

    // The player takes the publication's file for its own program.
    std::string publication = "--publication-program=" + self.string();
    std::string playerPath = player.string();
    std::vector<char*> arguments{argv[0], publication.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    ::execv(playerPath.c_str(), arguments.data());
    tell(name + ": cannot start the Tomelet player " + playerPath + ": " + std::strerror(errno));
    return 1;
}
