/*
 * Embeds a TScreenSaverPreview, which paints the package's preview picture or black, in the
 * settings window whose id it is given, and runs until that window is destroyed. In this variant,
 * OpenPackage and ReadEntryToMemory report success as 0. Any failure only leaves the picture null.
 */
#include "shell/TScreenSaverPreview.h"

#include "imaging/LoadPicture.h"
#include "package/Package.h"
#include "platform/qt/QtBitmap.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>

namespace tomelet {

TScreenSaverPreview::TScreenSaverPreview(QImage picture) : picture_(std::move(picture)) {
    setWindowTitle(QStringLiteral("ScreenSaver"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TScreenSaverPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), picture_);
}

QImage previewPicture(const std::filesystem::path& packageFile) {
    Package package;
    // A nonzero result means the package did not open. The preview then paints black, and no close
    // is needed.
    if (package.OpenPackage(packageFile) != 0) return {};
    const std::string name = package.directory().previewImage;
    std::string bytes;
    QImage picture;
    // The entry is read only when the directory names one. A nonzero read result, like a failed
    // decode, leaves the picture null.
    if (!name.empty() && package.ReadEntryToMemory(name, bytes) == 0) {
        const PictureResult loaded = loadPicture(bytes, name);
        if (loaded.succeeded()) picture = toQImage(loaded.picture.bitmap(), false);
    }
    package.ClosePackage(true);
    return picture;
}

int runScreenSaverPreview(const std::filesystem::path& program, std::uint64_t parentWindow) {
    QWindow* parent = QWindow::fromWinId(WId(parentWindow));
    if (!parent) return 0;
    TScreenSaverPreview preview(previewPicture(program));
    // Forces the native window into existence so that windowHandle can be reparented into the
    // foreign window.
    preview.winId();
    preview.windowHandle()->setParent(parent);
    preview.setGeometry(QRect(QPoint(0, 0), parent->size()));
    preview.show();
    // The settings dialog ends the preview by closing or destroying its window.
    QObject::connect(preview.windowHandle(), &QObject::destroyed, qApp, &QApplication::quit);
    QApplication::setQuitOnLastWindowClosed(true);
    const int code = QApplication::exec();
    // The caller owns the QWindow that fromWinId returns, so it is deleted after the loop.
    delete parent;
    return code;
}

} // namespace tomelet
