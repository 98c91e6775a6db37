#include "platform/qt/QtAlert.h"

#include "platform/CodePage.h"
#include "platform/qt/QtApplication.h"

#include <QMessageBox>
#include <QPushButton>
#include <iostream>
#include <string>

namespace tomelet {
namespace {

QString toQString(std::string_view text) {
    return QString::fromStdString(toUtf8(text));
}

} // namespace

void showAlert(std::string_view title, std::string_view text, std::string_view buttonCaption) {
    if (isHeadlessDisplay()) {
        std::cerr << toUtf8(title) << ": " << toUtf8(text) << std::endl;
        return;
    }
    QMessageBox box(QMessageBox::Warning, toQString(title), toQString(text));
    box.addButton(toQString(buttonCaption), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace tomelet
