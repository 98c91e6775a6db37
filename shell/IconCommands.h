#pragma once

#include <QIcon>
#include <functional>

namespace tomelet {

class CommandRegistry;
class Package;
class TWorkForm;

// Where LoadIcon puts a tray icon: false when the publication shows none.
using TrayIconSetter = std::function<bool(const QIcon& icon)>;

// Binds LoadIcon: the first icon of a file the publication names becomes the window's and
// the task bar's icon (or the tray icon's); no file restores the icon the program started
// with.
void bindIconCommands(CommandRegistry& registry, TWorkForm& window, Package& package,
                      TrayIconSetter trayIcon = {});

// The first image of an icon file (or any picture file); a null icon when the file holds none
// that can be read.
QIcon firstIconOf(const QString& path);

} // namespace tomelet
