#include "platform/ProgramModules.h"

namespace tomelet {

namespace fs = std::filesystem;

std::string chooseProgramModule(const fs::path& programFolder, std::string_view fileName,
                                const std::string& buildPath, const fs::path& installedFolder) {
    std::error_code error;
    if (!programFolder.empty() && fs::exists(programFolder / fileName, error))
        return (programFolder / fileName).string();
    if (fs::exists(buildPath, error)) return buildPath;
    if (fs::exists(installedFolder / fileName, error)) return (installedFolder / fileName).string();
    return buildPath;
}

std::string findProgramModule(std::string_view fileName, const std::string& buildPath) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return chooseProgramModule(error ? fs::path() : program.parent_path(), fileName, buildPath,
                               TOMELET_INSTALLED_FOLDER);
}

} // namespace tomelet
