#include "package/ExtractionFolder.h"

#include "platform/Paths.h"
#include "platform/PrivateTempFolder.h"
#include "platform/SafePaths.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace tomelet {
namespace fs = std::filesystem;
namespace {

std::string asFolder(const fs::path& path) {
    std::string folder = path.string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The folder itself, its links resolved, when entries can be written there: a writable
// folder that no other user's link in a shared folder leads to, and where no other user can
// replace what the player writes (it is the user's or root's, and only its owner may change
// it unless the sticky bit keeps everyone to their own files).
std::string usable(const std::string& folder) {
    std::string resolved;
    if (folder.empty() || resolveForWriting(folder, resolved) != 0) return {};
    struct stat status {};
    if (::stat(resolved.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return {};
    if (changeableByOthers(status) &&
        !((status.st_mode & S_ISVTX) && (status.st_uid == 0 || status.st_uid == ::geteuid())))
        return {};
    struct statvfs volume {};
    if (::statvfs(resolved.c_str(), &volume) != 0 || (volume.f_flag & ST_RDONLY) != 0) return {};
    return asFolder(resolved);
}

std::string preferredFolder(int options, std::string_view extractFolder,
                            const fs::path& packageFile) {
    if (options & ExtractOption::WindowsFolder) return windowsFolder();
    if (options & ExtractOption::TempFolder) return privateTempFolder();
    if (options & ExtractOption::PackageFolder) {
        std::error_code error;
        const fs::path absolute = fs::absolute(packageFile, error);
        return error ? std::string() : asFolder(absolute.parent_path());
    }
    if ((options & ExtractOption::CustomFolder) && !extractFolder.empty()) {
        std::error_code error;
        const fs::path absolute = fs::absolute(resolvePublicationPath(extractFolder), error);
        return error ? std::string() : createdFolder(absolute.lexically_normal());
    }
    return {};
}

} // namespace

std::string chooseExtractionFolder(int extractOptions, std::string_view extractFolder,
                                   const fs::path& packageFile) {
    const std::string folder = usable(preferredFolder(extractOptions, extractFolder, packageFile));
    return folder.empty() ? privateTempFolder() : folder;
}

} // namespace tomelet
