#include "platform/qt/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tomelet {

MonitorAreas monitorAreasOf(const QWidget& window) {
    QScreen* screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return {screen->geometry(), screen->availableGeometry(), screen->virtualGeometry()};
}

} // namespace tomelet
