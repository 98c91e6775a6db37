#pragma once

#include "standalone/BundleWriter.h"
#include "tools/StandaloneParts.h"

#include <filesystem>
#include <vector>

namespace tomelet {

// Where the files a standalone program carries come from: the player with its modules, and
// the system's Qt, GStreamer, fonts and libraries.
struct StandaloneSources {
    std::filesystem::path playerFolder; // the player (or its copy without debug information)
    std::filesystem::path qtPlugins;
    std::filesystem::path qtPrograms;     // QtWebEngineProcess
    std::filesystem::path qtData;         // resources/ of the web engine
    std::filesystem::path qtTranslations; // qtwebengine_locales/
    std::filesystem::path mediaPlugins;
    std::filesystem::path mediaPluginScanner;
    std::filesystem::path soundFont; // General MIDI instruments
    std::vector<std::filesystem::path> fontFolders;
    std::filesystem::path fontRules; // fontconfig's conf.d
    std::vector<std::filesystem::path> libraryFolders;
};

// The player beside the packer (`playerFolder`) and this system's files, where Debian puts
// them.
StandaloneSources systemSources(const std::filesystem::path& playerFolder);

// Everything a standalone program of a publication that uses `parts` carries, with the
// libraries all of it needs beyond the system's own. The configuration files it makes are
// written into `scratch`. Throws BundleError naming what is missing.
std::vector<BundleFile> standaloneFiles(const StandaloneSources& sources,
                                        const StandaloneParts& parts,
                                        const std::filesystem::path& scratch);

} // namespace tomelet
