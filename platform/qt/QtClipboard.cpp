#include "platform/qt/QtClipboard.h"

#include "platform/CodePage.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tomelet {

std::string QtClipboard::text() const {
    return fromUtf8(QGuiApplication::clipboard()->text().toUtf8().toStdString());
}

void QtClipboard::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(toUtf8(text)));
}

} // namespace tomelet
