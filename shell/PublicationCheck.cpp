#include "shell/PublicationCheck.h"

#include "engine/PlugInLibraryFile.h"
#include "package/Package.h"
#include "package/PackagePluginLoader.h"
#include "platform/Paths.h"
#include "shell/PlayerStartup.h"

namespace tomelet {
namespace {

// Finds each plug-in library as loading would, without loading it.
class PlugInCheck final : public PackagePluginLoader {
public:
    PlugInCheck(Package& package, std::ostream& report) : package_(package), report_(report) {}

    void loadPlugin(const LibRec& entry, const std::string& libraryPath) override {
        const PlugInLibraryFile file =
            choosePlugInLibrary(package_, entry.directoryName, libraryPath);
        const std::string name(extractFileName(entry.directoryName));
        switch (file.problem) {
        case PlugInFileProblem::None:
            return;
        case PlugInFileProblem::Missing:
            report_ << "plug-in " << name << ": the library " << libraryPath << " does not exist\n";
            break;
        case PlugInFileProblem::WindowsWithoutLinuxBuild:
            report_ << "plug-in " << name << ": a Windows library; no Linux build "
                    << file.linuxBuildName << " among the publication's files or beside it\n";
            break;
        case PlugInFileProblem::NotALibrary:
            report_ << "plug-in " << name << ": not a shared library\n";
            break;
        }
        ++missing;
    }

    int missing = 0;

private:
    Package& package_;
    std::ostream& report_;
};

} // namespace

int checkPublication(const std::filesystem::path& publication, std::ostream& report) {
    Package package;
    const LoadedPublication loaded = openPublication(package, publication);
    if (loaded.failure) {
        report << publication.string() << ": " << loaded.failure->detail << '\n';
        return 2;
    }
    PlugInCheck plugIns(package, report);
    package.installer().LoadPlugins(plugIns);
    package.ClosePackage(true);
    return plugIns.missing == 0 ? 0 : 1;
}

} // namespace tomelet
