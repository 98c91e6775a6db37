/*
 * Puts a package's fonts and plug-ins on disk at start-up and takes the fonts off again at close.
 * InstallFonts writes each font entry not yet extracted, registers it with the host, and remembers
 * the host and the paths it accepted; removeFonts takes exactly those paths off that host and
 * forgets them. LoadPlugins writes the support files first, then the libraries, then hands each
 * library to the loader.
 */
#include "package/StartupInstaller.h"

#include "platform/Paths.h"

#include <span>

namespace tomelet {

int StartupInstaller::InstallFonts(FontHost& host) {
    fontHost_ = &host;
    int added = 0;
    for (LibRec& entry : reader_.updatableEntries()) {
        if (entry.type != EntryType::Font || entry.extracted) continue;
        const PackageResult<DiskFile> written = extractor_.WriteEntryToFile(entry, true);
        if (!written) continue;
        // The entry records its disk path even when the host refuses the font; a refused font
        // stays out of addedFonts_, so removeFonts never removes it.
        entry.currentName = written->path;
        if (!host.addFont(written->path)) continue;
        addedFonts_.push_back(written->path);
        ++added;
    }
    // The host is told once for the whole batch, and only when something was added.
    if (added > 0) host.fontsChanged();
    return added;
}

void StartupInstaller::LoadPlugins(PackagePluginLoader& loader) {
    const auto writeOut = [this](LibRec& entry, bool tempName) {
        const PackageResult<DiskFile> written = extractor_.WriteEntryToFile(entry, tempName);
        if (written) entry.currentName = written->path;
    };
    for (LibRec& entry : reader_.updatableEntries()) {
        if (entry.type != EntryType::PluginSupportFile || entry.storedSize <= 0 || entry.extracted)
            continue;
        // Support files go out before the loop below, so they are on disk before any library is
        // loaded.
        writeOut(entry, false);
    }
    // In the order of the directory, which the entries keep reversed: the plug-in stored
    // first loads first, and wins a name conflict.
    const std::span<LibRec> entries = reader_.updatableEntries();
    for (auto place = entries.rbegin(); place != entries.rend(); ++place) {
        LibRec& entry = *place;
        if (entry.type != EntryType::Plugin && entry.type != EntryType::PluginAlternative) continue;
        if (!reader_.directory().isTestRun()) {
            // A library with no stored bytes is loaded from the package folder under the file name
            // of its directory name.
            if (entry.storedSize <= 0) {
                loader.loadPlugin(entry, toPublicationPath(reader_.packageFolder()) +
                                             std::string(extractFileName(entry.directoryName)));
                continue;
            }
            if (!entry.extracted) writeOut(entry, true);
        }
        // In a test run nothing is written and the loader gets the entry's current name as it
        // stands.
        loader.loadPlugin(entry, entry.currentName);
    }
}

FontHost* StartupInstaller::removeFonts() {
    // The host is taken before it is forgotten; callers get none when no font was added, even if a
    // host was set.
    FontHost* host = addedFonts_.empty() ? nullptr : fontHost_;
    if (fontHost_ != nullptr)
        for (const std::string& font : addedFonts_)
            fontHost_->removeFont(font);
    fontHost_ = nullptr;
    addedFonts_.clear();
    return host;
}

} // namespace tomelet
