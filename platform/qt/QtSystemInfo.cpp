#include "platform/qt/QtSystemInfo.h"

#include "platform/CodePage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

namespace tomelet {

ScreenMeasure measurePrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    return {screen->size().width(), screen->size().height(), screen->depth()};
}

std::string QtClipboard::text() const {
    return fromUtf8(QGuiApplication::clipboard()->text().toUtf8().toStdString());
}

void QtClipboard::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(toUtf8(text)));
}

} // namespace tomelet
