#include "windows/TFolderBrowse.h"

#include "platform/Paths.h"
#include "windows/DialogAnswering.h"
#include "windows/DialogText.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QScreen>

namespace tomelet {

TFolderBrowse::TFolderBrowse(std::string_view title, std::string_view startFolder)
    : title_(title), startFolder_(startFolder) {
    while (startFolder_.size() > 1 && (startFolder_.back() == '\\' || startFolder_.back() == '/'))
        startFolder_.pop_back();
}

std::string TFolderBrowse::Execute() const {
    if (!dialogsCanBeAnswered()) {
        reportUnansweredDialog(dialogText(title_), editText(startFolder_), "cancelled");
        return {};
    }
    const QString start = QString::fromStdString(resolvePublicationPath(startFolder_));
    QPointer<QFileDialog> dialog =
        new QFileDialog(QApplication::activeWindow(), dialogText(title_), start);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        dialog->move(work.x() + (work.width() - dialog->width()) / 2,
                     work.y() + (work.height() - dialog->height()) / 2);
    }
    const bool chosen = dialog->exec() == QDialog::Accepted && dialog;
    const QStringList folders = chosen ? dialog->selectedFiles() : QStringList();
    delete dialog;
    if (folders.isEmpty()) return {};
    return toPublicationPath(folders.front().toStdString());
}

} // namespace tomelet
