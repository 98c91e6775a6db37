/*
 * Finds the help file either by expanding the variables in a bracketed name or by extracting it
 * from the package, returns its path only when that is a regular file, and opens it with the
 * desktop's handler for its type.
 */
#include "shell/HelpFile.h"

#include "engine/VariableStore.h"
#include "package/Package.h"
#include "platform/Paths.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

namespace tomelet {

std::optional<std::string> helpFilePath(std::string_view helpFile, VariableStore& variables,
                                        Package& package) {
    if (helpFile.empty()) return std::nullopt;
    std::string path;
    // A "[" marks variable references: the expanded text is resolved as a path, without going
    // through the package.
    if (helpFile.find('[') != std::string_view::npos) {
        path = resolvePublicationPath(variables.ExpandVariables(helpFile));
    } else {
        const PackageResult<DiskFile> found = package.extractor().GetFile(helpFile, false);
        if (!found) return std::nullopt;
        path = resolvePublicationPath(found->path);
    }
    std::error_code error;
    // The error_code overload makes a failed check return false instead of throwing, so a bad path
    // gives none.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

void showHelpFile(const std::string& nativePath) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(nativePath)));
}

} // namespace tomelet
