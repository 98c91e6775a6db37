#include "windows/TomeletTray.h"

#include "platform/CodePage.h"
#include "windows/DeferredStyleIcon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QStyle>
#include <QWidget>

namespace tomelet {
namespace {

constexpr std::size_t LongestTooltip = 63;

// A desktop without a tray is common and the window says what to do (its right click): the
// note is for whoever looks into it (QT_LOGGING_RULES="tomelet.tray.info=true"), not for
// every run's terminal.
Q_LOGGING_CATEGORY(trayLog, "tomelet.tray", QtWarningMsg)

} // namespace

std::string trayTooltip(std::string_view hint) {
    return std::string(hint.substr(0, std::min(hint.find('|'), LongestTooltip)));
}

TTomeletTrayIcon::TTomeletTrayIcon(QWidget& window, QMenu* popupMenu, std::string_view hint)
    : window_(window), popupMenu_(popupMenu), icon_(QApplication::windowIcon()) {
    if (icon_.icon().isNull()) icon_.setIcon(deferredStyleIcon(window, QStyle::SP_ComputerIcon));
    setHint(hint);
    if (popupMenu_) icon_.setContextMenu(popupMenu_);
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { activated(reason); });
}

TTomeletTrayIcon::~TTomeletTrayIcon() {
    setActive(false);
}

bool TTomeletTrayIcon::trayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTomeletTrayIcon::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (!active) {
        icon_.hide();
        offerMenuInWindow(false);
        return;
    }
    if (!trayAvailable()) {
        qCInfo(trayLog, "the desktop has no system tray; the tray publication keeps its window%s",
               popupMenu_ ? " and opens its tray menu on a right click in it" : "");
        offerMenuInWindow(true);
    }
    // On X the icon appears once a tray starts later; other platforms without a tray never
    // show it, and Qt's fallback icon would only warn there.
    if (trayAvailable() || QGuiApplication::platformName() == QLatin1String("xcb")) icon_.show();
}

void TTomeletTrayIcon::setHint(std::string_view hint) {
    hint_ = hint;
    icon_.setToolTip(QString::fromStdString(toUtf8(trayTooltip(hint_))));
}

void TTomeletTrayIcon::setIcon(const QIcon& icon) {
    icon_.setIcon(icon);
}

void TTomeletTrayIcon::ShowApplication() {
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void TTomeletTrayIcon::HideApplication() {
    window_.hide();
}

void TTomeletTrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        if (onClick)
            onClick();
        else
            ShowApplication();
        return;
    case QSystemTrayIcon::Context:
        // The tray opens the menu itself; the window comes forward when it shows.
        if (window_.isVisible()) {
            window_.raise();
            window_.activateWindow();
        }
        return;
    default:
        return;
    }
}

void TTomeletTrayIcon::offerMenuInWindow(bool offer) {
    disconnect(windowMenu_);
    if (!offer || !popupMenu_) {
        window_.setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    window_.setContextMenuPolicy(Qt::CustomContextMenu);
    windowMenu_ = connect(&window_, &QWidget::customContextMenuRequested, this,
                          [this](const QPoint& at) { popupMenu_->popup(window_.mapToGlobal(at)); });
}

} // namespace tomelet
