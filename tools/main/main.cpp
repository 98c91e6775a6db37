#include "platform/CodePage.h"
#include "tools/PackCommandLine.h"
#include "tools/PackError.h"
#include "tools/PackageUnpacker.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The player beside the packer: in the build folder its copy without debug information,
// which keeps every packed publication small; where installed, the player itself, installed
// without it.
fs::path defaultPlayer() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "tomelet";
    const fs::path stripped = self.parent_path() / "tomelet.stripped";
    return fs::exists(stripped, error) ? stripped : self.parent_path() / "tomelet";
}

void listEntries(const std::vector<tomelet::LibRec>& entries) {
    for (const tomelet::LibRec& entry : entries) {
        std::cout << "  type " << int(entry.type) << "  ";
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
        if (command.request.player == player && !fs::exists(player))
            throw tomelet::PackError("no player executable beside tomelet-pack (" +
                                     player.string() +
                                     " does not exist): build it, or give --player FILE or --bare");
        const tomelet::PackResult result = tomelet::packPublication(command.request);
        if (command.verbose) listEntries(result.entries);
        std::cout << "wrote " << command.request.output.string() << ": "
                  << (command.request.player.empty() ? "bare package" : "player executable") << ", "
                  << result.entries.size() << " entries, " << result.fileSize << " bytes\n";
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "tomelet-pack: " << failure.what() << "\n";
        return 1;
    }
}
