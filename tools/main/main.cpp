/*
 * Runs the packer's command line: help, listing or extracting an existing package, or packing or
 * converting a publication with a one-line summary. The helpers find the packer's own folder
 * through /proc/self/exe, choose from it the player a packed publication starts with, and after a
 * conversion spawn that folder's player with --check. Any exception thrown on the way ends in one
 * message on standard error and exit status 1.
 */
#include "platform/CodePage.h"
#include "tools/PackCommandLine.h"
#include "tools/PackError.h"
#include "tools/PackageUnpacker.h"
#include "tools/PublicationConversion.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The folder of the running executable, read from the /proc/self/exe link; an empty path when the
// link cannot be read, which callers treat as no folder known.
fs::path ownFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

// What every packed publication starts with: the launcher beside the packer, which runs the
// player; without it, the player's copy without debug information, else the player.
fs::path defaultPlayer() {
    const fs::path folder = ownFolder();
    if (folder.empty()) return "tomelet";
    std::error_code error;
    // The candidates are tried in this order, a failing existence check counting as absent; with
    // neither found, the plain player is returned even if it is missing too, and main reports
    // that.
    for (const char* name : {"tomelet-launcher", "tomelet.stripped"})
        if (fs::exists(folder / name, error)) return folder / name;
    return folder / "tomelet";
}

// What of the converted publication will not work here, as the player's check reports it on
// standard output.
void reportCheck(const fs::path& publication) {
    const fs::path player = ownFolder() / "tomelet";
    // Flushed before the spawn so this heading comes out ahead of anything the child writes to the
    // same standard output.
    std::cout << "what will not work here (tomelet --check):\n" << std::flush;
    std::string checkSwitch = "--check";
    std::string checked = publication.string();
    std::string playerPath = player.string();
    char* arguments[] = {playerPath.data(), checkSwitch.data(), checked.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, playerPath.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        std::cout << "  not checked: no player at " << playerPath << "\n";
        return;
    }
    int status = 0;
    // Waits again when a signal interrupts the wait, so the status tested below is the child's.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Status 0 means nothing to report; status 1 adds no line here, so only what the check printed
    // stands under the heading; any other status, or an end by signal, is reported as unfinished.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        std::cout << "  nothing: it uses only what this player has\n";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
        std::cout << "  the check did not finish\n";
}

void listEntries(const std::vector<tomelet::LibRec>& entries) {
    for (const tomelet::LibRec& entry : entries) {
        std::cout << "  type " << int(entry.type) << "  ";
        // A compressed entry shows both sizes, for example "1000 -> 400 bytes"; an uncompressed
        // entry shows its stored size only when that is above zero.
        if (entry.isCompressed())
            std::cout << entry.size << " -> " << entry.storedSize << " bytes";
        else if (entry.storedSize > 0)
            std::cout << entry.storedSize << " bytes stored";
        else
            std::cout << "no data";
        if (entry.type == tomelet::EntryType::Picture)
            std::cout << "  " << entry.imageWidth << "x" << entry.imageHeight
                      << (entry.imageHasTransparency ? " transparent" : "");
        std::cout << "  " << tomelet::toUtf8(entry.directoryName) << "\n";
    }
}

std::string_view kindName(std::uint8_t kind) {
    switch (kind) {
    case tomelet::PublicationKind::ScreenSaver:
        return "screen saver";
    case tomelet::PublicationKind::TrayApplication:
        return "tray application";
    default:
        return "application";
    }
}

void listPackage(const fs::path& package) {
    const tomelet::PackageContents contents = tomelet::readPackageContents(package);
    std::cout << package.string() << ": " << kindName(contents.directory.publicationKind) << ", "
              << contents.entries.size() << " entries, " << contents.fileSize << " bytes\n";
    listEntries(contents.entries);
}

void extractPackage(const fs::path& package, const fs::path& folder) {
    const std::vector<tomelet::ExtractedEntry> written = tomelet::extractPackage(package, folder);
    for (const tomelet::ExtractedEntry& item : written)
        std::cout << "  " << item.path.string() << "  <- "
                  << tomelet::toUtf8(item.entry.directoryName) << "\n";
    std::cout << "extracted " << written.size() << " entries into " << folder.string()
              << ", with the package.manifest that packs them again\n";
}

} // namespace

int main(int argc, char** argv) {
    try {
        const fs::path player = defaultPlayer();
        const tomelet::PackCommand command =
            tomelet::parsePackCommandLine(std::vector<std::string>(argv + 1, argv + argc), player);
        // Help and the two package-reading actions return before the player is looked at, so they
        // work with no player beside the packer.
        if (command.help) {
            std::cout << tomelet::packUsage();
            return 0;
        }
        if (command.action == tomelet::PackAction::List) {
            listPackage(command.package);
            return 0;
        }
        if (command.action == tomelet::PackAction::Extract) {
            extractPackage(command.package, command.extractFolder);
            return 0;
        }
        // Only the default player is checked here: a request naming another player, or none, goes
        // on as given.
        if (command.request.player == player && !fs::exists(player))
            throw tomelet::PackError("no player executable beside tomelet-pack (" +
                                     player.string() +
                                     " does not exist): build it, or give --player FILE or --bare");
        tomelet::PackRequest request = command.request;
        // When the own folder cannot be read, standaloneFrom stays empty and the summary below
        // calls the result a plain player executable.
        if (command.standalone) request.standaloneFrom = ownFolder();
        const bool converting = command.action == tomelet::PackAction::Convert;
        const tomelet::PackResult result =
            converting ? tomelet::convertPublication(command.package, request)
                       : tomelet::packPublication(request);
        if (command.verbose) listEntries(result.entries);
        std::cout << "wrote " << command.request.output.string() << ": "
                  << (request.player.empty()           ? "bare package"
                      : request.standaloneFrom.empty() ? "player executable"
                                                       : "standalone player executable")
                  << ", " << result.entries.size() << " entries, " << result.fileSize << " bytes\n";
        if (converting) reportCheck(command.request.output);
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "tomelet-pack: " << failure.what() << "\n";
        return 1;
    }
}
