#include "platform/qt/QtSystemInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace tomelet {

ScreenMeasure measurePrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    return {screen->size().width(), screen->size().height(), screen->depth()};
}

} // namespace tomelet
