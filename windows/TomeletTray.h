#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <string>
#include <string_view>

class QMenu;
class QWidget;

namespace tomelet {

// The tooltip a hint gives: its short part (before a first "|"), at most 63 characters.
std::string trayTooltip(std::string_view hint);

// The icon of a tray publication in the desktop's notification area: the publication's
// title as tooltip, a click or double click restores the publication window, a right click
// brings it forward and opens the tray menu. Where the desktop has no tray the window keeps
// its place on the screen and offers the tray menu on a right click.
class TTomeletTrayIcon final : public QObject {
public:
    // `popupMenu` may be null; it must outlive the icon.
    TTomeletTrayIcon(QWidget& window, QMenu* popupMenu, std::string_view hint);
    ~TTomeletTrayIcon() override;

    // Whether the desktop shows tray icons; without a tray the window is never hidden.
    static bool trayAvailable();

    void setActive(bool active);
    bool Active() const { return active_; }
    void setHint(std::string_view hint);
    const std::string& Hint() const { return hint_; }
    void setIcon(const QIcon& icon);
    QMenu* PopupMenu() const { return popupMenu_; }
    // Whether the window may go to the tray: the icon is there to bring it back.
    bool hidesToTray() const { return active_ && trayAvailable(); }

    // The window shows again, restored, in front and active.
    void ShowApplication();
    // The window leaves the screen and the task bar; only the icon remains.
    void HideApplication();

    // A click or double click on the icon; ShowApplication unless set otherwise.
    std::function<void()> onClick;

    QSystemTrayIcon& systemTrayIcon() { return icon_; }

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void offerMenuInWindow(bool offer);

    QWidget& window_;
    QMenu* popupMenu_;
    QSystemTrayIcon icon_;
    std::string hint_;
    bool active_ = false;
    QMetaObject::Connection windowMenu_;
};

} // namespace tomelet
