#include "tools/StandaloneContents.h"

#include "standalone/BundleLayout.h"
#include "standalone/LibraryClosure.h"

#include <algorithm>
#include <fstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;
namespace layout = bundle_layout;

// The modules every publication may load; the web engine's and the media player's come only
// with the parts that use them.
constexpr const char* CommonModules[] = {"libtomelet-dbus.so", "libtomelet-print.so",
                                         "libtomelet-xwindows.so", "libtomelet-menus.so",
                                         "libtomelet-javascript.so"};
// Loaded by name on first use: metafiles, GIF, JPEG and TIFF pictures, and internet transfers.
constexpr const char* LibrariesByName[] = {
    "libcairo.so.2", "librsvg-2.so.2", "libwmflite-0.2.so.7", "libemf2svg.so.1",
    "libgif.so.7",   "libjpeg.so.62",  "libtiff.so.6",        "libcurl.so.4"};
// Qt's plug-ins: the X and offscreen platforms, and the kinds of GL on X, pictures, icons
// and printers.
constexpr const char* CommonQtPlugins[] = {"platforms/libqxcb.so", "platforms/libqoffscreen.so",
                                           "xcbglintegrations",    "imageformats",
                                           "iconengines",          "printsupport"};

class Contents {
public:
    void add(const fs::path& source, std::string name, bool executable = false) {
        std::error_code error;
        if (!fs::is_regular_file(source, error))
            throw BundleError(source.string() + ", which a standalone program carries, is missing");
        files_.push_back({source, std::move(name), executable});
        if (executable || source.extension() == ".so") programs_.push_back(source);
    }

    // Every file below `folder`, under `name`.
    void addFolder(const fs::path& folder, const std::string& name) {
        std::error_code error;
        if (!fs::is_directory(folder, error))
            throw BundleError(folder.string() + ", which a standalone program carries, is missing");
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) found.push_back(entry.path());
        // In a fixed order, so the same files make the same bundle.
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found)
            add(file, name + "/" + file.lexically_relative(folder).generic_string());
    }

    // The libraries loaded by name (`byName`) and all that they and the programs need.
    void addLibraries(const std::vector<fs::path>& byName, const std::vector<fs::path>& folders) {
        std::vector<fs::path> roots = programs_;
        for (const fs::path& library : byName) {
            files_.push_back(
                {library, std::string(layout::Libraries) + "/" + library.filename().string()});
            roots.push_back(library);
        }
        for (const auto& [name, path] : libraryClosure(roots, folders, isSystemLibrary)) {
            const auto named = [&](const fs::path& library) { return library.filename() == name; };
            if (std::none_of(byName.begin(), byName.end(), named))
                files_.push_back({path, std::string(layout::Libraries) + "/" + name, false});
        }
    }

    std::vector<BundleFile> take() { return std::move(files_); }

private:
    std::vector<BundleFile> files_;
    std::vector<fs::path> programs_;
};

fs::path writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << text;
    if (!output.flush()) throw BundleError("cannot write " + path.string());
    return path;
}

// Qt's paths for a program in `folder` (relative to the unpacked folder).
std::string qtConfiguration(const std::string& prefix) {
    return "[Paths]\nPrefix=" + prefix + "\nLibraries=" + std::string(layout::Libraries) +
           "\nPlugins=" + std::string(layout::QtPlugins) +
           "\nLibraryExecutables=" + std::string(layout::Programs) +
           "\nData=.\nTranslations=translations\n";
}

// The carried fonts and rules first (conf.d is found in FONTCONFIG_PATH, the carried fonts'
// folder); the machine's own fonts and rules as well where it has them.
constexpr const char* FontConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir prefix="relative">.</dir>
  <include ignore_missing="yes">conf.d</include>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <dir>/usr/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

} // namespace

StandaloneSources systemSources(const fs::path& playerFolder) {
    StandaloneSources sources;
    sources.playerFolder = playerFolder;
    sources.qtPlugins = TOMELET_QT_PREFIX "/" TOMELET_QT_PLUGINS;
    sources.qtPrograms = TOMELET_QT_PREFIX "/" TOMELET_QT_LIBEXECS;
    sources.qtData = TOMELET_QT_PREFIX "/" TOMELET_QT_DATA;
    sources.qtTranslations = TOMELET_QT_PREFIX "/" TOMELET_QT_TRANSLATIONS;
    sources.mediaPlugins = "/usr/lib/x86_64-linux-gnu/gstreamer-1.0";
    sources.mediaPluginScanner =
        "/usr/lib/x86_64-linux-gnu/gstreamer1.0/gstreamer-1.0/gst-plugin-scanner";
    sources.soundFont = "/usr/share/sounds/sf2/default-GM.sf2";
    // The fonts with the metrics of the Windows fonts publications name (the Debian package's
    // dependencies), and DejaVu for everything else.
    for (const char* folder :
         {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/dejavu",
          "/usr/share/fonts/truetype/crosextra"})
        sources.fontFolders.emplace_back(folder);
    sources.fontRules = "/etc/fonts/conf.d";
    sources.libraryFolders = loaderSearchFolders();
    return sources;
}

std::vector<BundleFile> standaloneFiles(const StandaloneSources& sources,
                                        const StandaloneParts& parts, const fs::path& scratch) {
    Contents contents;
    const std::string modules(layout::ModuleFolder);
    std::error_code error;
    const fs::path stripped = sources.playerFolder / "tomelet.stripped";
    contents.add(fs::exists(stripped, error) ? stripped : sources.playerFolder / "tomelet",
                 std::string(layout::Player), true);
    for (const char* module : CommonModules)
        contents.add(sources.playerFolder / module, modules + "/" + module);
    contents.add(writeText(scratch / "player" / "qt.conf", qtConfiguration("../..")),
                 modules + "/qt.conf");
    const std::string plugins(layout::QtPlugins);
    for (const char* plugin : CommonQtPlugins) {
        // A kind of plug-in the system's Qt does not have is not carried either.
        if (fs::is_directory(sources.qtPlugins / plugin, error))
            contents.addFolder(sources.qtPlugins / plugin, plugins + "/" + plugin);
        else if (fs::path(plugin).has_extension())
            contents.add(sources.qtPlugins / plugin, plugins + "/" + plugin);
    }
    if (parts.webEngine) {
        contents.add(sources.playerFolder / "libtomelet-webengine.so",
                     modules + "/libtomelet-webengine.so");
        // The Flash player, where the build or the installation has it.
        if (fs::is_directory(sources.playerFolder / "ruffle", error))
            contents.addFolder(sources.playerFolder / "ruffle", modules + "/ruffle");
        contents.add(sources.qtPrograms / "QtWebEngineProcess",
                     std::string(layout::WebEngineProcess), true);
        contents.add(writeText(scratch / "programs" / "qt.conf", qtConfiguration("..")),
                     std::string(layout::Programs) + "/qt.conf");
        contents.addFolder(sources.qtData / "resources", std::string(layout::WebEngineResources));
        contents.addFolder(sources.qtTranslations / "qtwebengine_locales",
                           std::string(layout::WebEngineLocales));
    }
    if (parts.media) {
        contents.add(sources.playerFolder / "libtomelet-media.so",
                     modules + "/libtomelet-media.so");
        contents.addFolder(sources.qtPlugins / "multimedia", plugins + "/multimedia");
        contents.addFolder(sources.mediaPlugins, std::string(layout::MediaPlugins));
        contents.add(sources.mediaPluginScanner, std::string(layout::MediaPluginScanner), true);
        contents.add(sources.soundFont, std::string(layout::SoundFont));
    }
    const std::string fonts(layout::Fonts);
    for (const fs::path& folder : sources.fontFolders)
        contents.addFolder(folder, fonts + "/" + folder.filename().string());
    contents.addFolder(sources.fontRules, fonts + "/conf.d");
    contents.add(writeText(scratch / "fonts.conf", FontConfiguration),
                 std::string(layout::FontConfiguration));

    std::vector<fs::path> byName;
    for (const char* library : LibrariesByName) {
        bool found = false;
        for (const fs::path& folder : sources.libraryFolders)
            if (!found && fs::is_regular_file(folder / library, error)) {
                byName.push_back(folder / library);
                found = true;
            }
        if (!found) throw BundleError(std::string(library) + " is not installed here");
    }
    contents.addLibraries(byName, sources.libraryFolders);
    return contents.take();
}

} // namespace tomelet
