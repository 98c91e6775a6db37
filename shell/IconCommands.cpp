#include "shell/IconCommands.h"

#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/ScriptText.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "package/Package.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "shell/TWorkForm.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>

namespace tomelet {

QIcon firstIconOf(const QString& path) {
    QImageReader reader(path);
    // An icon file lists its images largest first or smallest first as its author saved
    // them; the first stored one is the icon, whatever its size.
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(image));
}

void bindIconCommands(CommandRegistry& registry, TWorkForm& window, Package& package,
                      TrayIconSetter trayIcon) {
    const QIcon programIcon = QApplication::windowIcon();
    registry.bind(
        CommandId::LoadIcon, [&window, &package, trayIcon, programIcon](CommandCall& call) {
            call.variables.SetLastError("");
            const std::string& file = call.arguments[1];
            QIcon icon = programIcon;
            if (!file.empty()) {
                const PackageResult<DiskFile> found = package.extractor().GetFile(file, false);
                if (!found) {
                    call.variables.SetLastError(FileErrorText(FileErrorCode::FileNotFound));
                    return;
                }
                icon = firstIconOf(QString::fromStdString(resolvePublicationPath(found->path)));
                if (icon.isNull()) {
                    call.variables.SetLastError(file + " holds no icon this player can read.");
                    return;
                }
            }
            if (equalsIgnoreCase(trimScript(call.arguments[2]), "TRAYICON")) {
                // Nothing happens without a tray icon.
                if (trayIcon) trayIcon(icon);
                return;
            }
            // The task bar shows the window's icon; new windows take the application's.
            QApplication::setWindowIcon(icon);
            window.setWindowIcon(icon);
        });
}

} // namespace tomelet
