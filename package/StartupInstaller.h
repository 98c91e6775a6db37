#pragma once

#include "package/PackageExtractor.h"
#include "platform/FontHost.h"
#include "package/PackagePluginLoader.h"
#include "package/PackageReader.h"

#include <string>
#include <vector>

namespace tomelet {

// What the package puts in place at start-up: its fonts, and its plug-ins with their support
// files (type 11). The fonts leave again at close.
class StartupInstaller {
public:
    StartupInstaller(PackageReader& reader, PackageExtractor& extractor)
        : reader_(reader), extractor_(extractor) {}
    StartupInstaller(const StartupInstaller&) = delete;
    StartupInstaller& operator=(const StartupInstaller&) = delete;

    // Writes every font entry out and hands it to `host`, which must stay alive until the
    // package closes. Returns the number of fonts the host added.
    int InstallFonts(FontHost& host);
    // Puts the plug-ins' support files and libraries on disk, then hands each library to
    // `loader`.
    void LoadPlugins(PackagePluginLoader& loader);

    // Takes the installed fonts off their host, before their files are deleted. Returns the
    // host to tell once they are gone; none when no font was installed.
    FontHost* removeFonts();

private:
    PackageReader& reader_;
    PackageExtractor& extractor_;
    FontHost* fontHost_ = nullptr;
    std::vector<std::string> addedFonts_;
};

} // namespace tomelet
