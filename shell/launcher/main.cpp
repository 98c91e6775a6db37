// The program a packed publication starts with. It runs the player on the publication (its
// own file), after checking that the player and every library the player needs are there:
// where they are missing it says what to install, instead of the system loader's "cannot
// open shared object file". It needs nothing but the C library, so it starts everywhere.
// A standalone publication carries its player: the launcher unpacks it into the user's cache
// at the first start and runs that copy with the libraries and plug-ins beside it.

#include "platform/DynamicLibrary.h"
#include "platform/ElfNeededLibraries.h"
#include "platform/ProgramModules.h"
#include "platform/UserEnvironment.h"
#include "standalone/BundleCachePruning.h"
#include "standalone/BundleLayout.h"
#include "standalone/BundleReader.h"
#include "standalone/LibraryClosure.h"
#include "standalone/StandaloneCache.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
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

// The folders the system's loader looks in for a library no run path names: those of
// LD_LIBRARY_PATH, then those of its configuration and its default ones.
std::vector<fs::path> loaderFolders() {
    std::vector<fs::path> folders;
    if (const char* path = std::getenv("LD_LIBRARY_PATH"))
        for (std::string_view rest = path; !rest.empty();) {
            const std::size_t colon = rest.find(':');
            if (colon != 0) folders.emplace_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    const std::vector<fs::path> configured = tomelet::loaderSearchFolders();
    folders.insert(folders.end(), configured.begin(), configured.end());
    return folders;
}

// Whether `library` is a file in one of `folders`.
bool inFolders(const std::string& library, const std::vector<fs::path>& folders) {
    std::error_code error;
    return std::any_of(folders.begin(), folders.end(), [&](const fs::path& folder) {
        return fs::is_regular_file(folder / library, error);
    });
}

// The first library the player needs that the system's loader cannot load here.
std::optional<std::string> missingLibrary(const fs::path& player) {
    const std::optional<std::vector<std::string>> needed = tomelet::elfNeededLibraries(player);
    if (!needed) return std::nullopt;
    // Loading them all here would cost the start as much again as the player's own loading of
    // them: where each is a file in a folder the loader searches, none is missing. Only where
    // one is not are they loaded, which also tells one the loader finds elsewhere.
    std::vector<fs::path> folders = tomelet::elfLibraryFolders(player);
    const std::vector<fs::path> searched = loaderFolders();
    folders.insert(folders.end(), searched.begin(), searched.end());
    if (std::all_of(needed->begin(), needed->end(),
                    [&folders](const std::string& library) { return inFolders(library, folders); }))
        return std::nullopt;
    for (const std::string& library : *needed)
        if (!tomelet::DynamicLibrary(library, tomelet::DynamicLibrary::Binding::Lazy).loaded())
            return library;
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

// Tells the carried player, and the programs it starts, where their files are. The user's
// own library path comes after the carried libraries.
void useCarriedFiles(const fs::path& folder) {
    namespace layout = tomelet::bundle_layout;
    // Given back to the programs the publication starts.
    const std::string user = tomelet::recordUserEnvironment(
        {"LD_LIBRARY_PATH", "QT_PLUGIN_PATH", "QTWEBENGINEPROCESS_PATH",
         "GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_SCANNER_1_0", "GST_REGISTRY_1_0",
         "TOMELET_SOUNDFONT", "FONTCONFIG_FILE", "FONTCONFIG_PATH"});
    ::setenv(std::string(tomelet::UserEnvironmentVariable).c_str(), user.c_str(), 1);
    const auto carried = [&](std::string_view name) { return (folder / name).string(); };
    std::string libraries = carried(layout::Libraries);
    if (const char* own = std::getenv("LD_LIBRARY_PATH"); own != nullptr && *own != '\0')
        libraries += ":" + std::string(own);
    ::setenv("LD_LIBRARY_PATH", libraries.c_str(), 1);
    ::setenv("QT_PLUGIN_PATH", carried(layout::QtPlugins).c_str(), 1);
    std::error_code error;
    if (fs::exists(folder / layout::WebEngineProcess, error))
        ::setenv("QTWEBENGINEPROCESS_PATH", carried(layout::WebEngineProcess).c_str(), 1);
    if (fs::exists(folder / layout::MediaPlugins, error)) {
        ::setenv("GST_PLUGIN_SYSTEM_PATH_1_0", carried(layout::MediaPlugins).c_str(), 1);
        ::setenv("GST_PLUGIN_SCANNER_1_0", carried(layout::MediaPluginScanner).c_str(), 1);
        // The carried plug-ins' list, kept apart from the one of the system's plug-ins.
        ::setenv("GST_REGISTRY_1_0", (folder / "gstreamer-registry.bin").c_str(), 1);
    }
    // MIDI music's instruments.
    if (fs::exists(folder / layout::SoundFont, error))
        ::setenv("TOMELET_SOUNDFONT", carried(layout::SoundFont).c_str(), 1);
    if (fs::exists(folder / layout::FontConfiguration, error)) {
        ::setenv("FONTCONFIG_FILE", carried(layout::FontConfiguration).c_str(), 1);
        ::setenv("FONTCONFIG_PATH", carried(layout::Fonts).c_str(), 1);
    }
}

// Folders of other builds that nobody started for a long time go, in a process of its own
// so that the start does not wait for them. It is the launcher's grandchild: the player this
// process becomes has no child of ours to wait for. It writes nothing anywhere but the cache.
void pruneInBackground(const fs::path& cache, const std::string& digest) {
    const pid_t child = ::fork();
    if (child < 0) return;
    if (child == 0) {
        if (::fork() == 0) {
            const int nothing = ::open("/dev/null", O_RDWR);
            for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                ::dup2(nothing, stream);
            errno = 0;
            if (::nice(10) == -1 && errno != 0) {
                // Pruning at the usual priority is as good.
            }
            try {
                tomelet::pruneBundleCache(cache, digest, tomelet::UnusedBundleFolderLifetime);
            } catch (const std::exception&) {
                // Left for another start.
            }
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// The carried player of a standalone publication, unpacked when this is its first start, with
// this start's hold on its folder; none for a publication that carries none. Throws
// BundleError.
std::optional<tomelet::StartedBundleFolder> carriedPlayer(const fs::path& self) {
    const std::optional<tomelet::BundleHeader> bundle = tomelet::findBundle(self);
    if (!bundle) return std::nullopt;
    const fs::path cache = tomelet::standaloneCacheFolder();
    tomelet::StartedBundleFolder started = tomelet::startBundleFolder(self, *bundle, cache);
    pruneInBackground(cache, bundle->digest);
    useCarriedFiles(started.folder);
    return started;
}

// The installed player (the build's for the build's launcher), when it and its libraries are
// there; else empty, after saying what to install.
fs::path installedPlayer(const fs::path& self, const std::string& name) {
    std::string refusal;
    const fs::path player = chosenPlayer(self, refusal);
    if (!refusal.empty()) {
        tell(name + ": " + refusal);
        return {};
    }
    const std::string advice = " Install the Debian package \"tomelet\" (apt install tomelet), or "
                               "ask the publication's author for a standalone build.";
    std::error_code error;
    if (!fs::exists(player, error)) {
        tell(name +
             " is a Tomelet publication, and the Tomelet player that plays it is not "
             "installed here." +
             advice);
        return {};
    }
    if (const std::optional<std::string> missing = missingLibrary(player)) {
        tell(name +
             " is a Tomelet publication, and the libraries of the Tomelet player that "
             "plays it are not all installed here (" +
             *missing + " is missing)." + advice);
        return {};
    }
    return player;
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
    // Held until the player this process becomes ends.
    std::optional<tomelet::StartedBundleFolder> carried;
    try {
        carried = carriedPlayer(self);
    } catch (const tomelet::BundleError& failure) {
        // Nothing half-unpacked is kept: the next start tries again.
        tell(name + " cannot start: " + failure.what() + ".");
        return 1;
    }
    fs::path player =
        carried ? carried->folder / tomelet::bundle_layout::Player : installedPlayer(self, name);
    if (player.empty()) return 1;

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
