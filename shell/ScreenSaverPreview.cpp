/*
 * Shows the package's preview picture inside the window that the desktop's screen-saver settings
 * provide. previewPicture opens the package, reads and decodes the named entry, and closes the
 * package. runScreenSaverPreview wraps the foreign window, embeds a ScreenSaverPreview in it and
 * runs the event loop until that window goes.
 */
#include "shell/ScreenSaverPreview.h"

#include "imaging/LoadPicture.h"
#include "package/Package.h"
#include "platform/qt/QtBitmap.h"

#include <QApplication>
#include <QPainter>
#include <QWindow>

namespace tomelet {

ScreenSaverPreview::ScreenSaverPreview(QImage picture) : picture_(std::move(picture)) {
    setWindowTitle(QStringLiteral("ScreenSaver"));
    // paintEvent covers every pixel, with the picture or with black, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScreenSaverPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), picture_);
}

QImage previewPicture(const std::filesystem::path& packageFile) {
    Package package;
    // When the package does not open, the result is a null image, which the preview paints black.
    if (!package.OpenPackage(packageFile)) return {};
    const std::string name = package.reader().directory().previewImage;
    QImage picture;
    if (!name.empty()) {
        if (const PackageResult<std::string> bytes = package.reader().ReadEntryToMemory(name)) {
            const PictureResult loaded = loadPicture(bytes.value(), name);
            if (loaded.succeeded()) picture = toQImage(loaded.picture.bitmap(), false);
        }
    }
    package.ClosePackage(true);
    return picture;
}

int runScreenSaverPreview(const std::filesystem::path& program, std::uint64_t parentWindow) {
    QWindow* parent = QWindow::fromWinId(WId(parentWindow));
    if (!parent) return 0;
    ScreenSaverPreview preview(previewPicture(program));
    // winId creates the native window now, so windowHandle is non-null and can be reparented into
    // the foreign window.
    preview.winId();
    preview.windowHandle()->setParent(parent);
    // Fills the parent's whole area from its top-left corner, and so stretches the picture over
    // it.
    preview.setGeometry(QRect(QPoint(0, 0), parent->size()));
    preview.show();
    // The settings dialog ends the preview by closing or destroying its window.
    QObject::connect(preview.windowHandle(), &QObject::destroyed, qApp, &QApplication::quit);
    QApplication::setQuitOnLastWindowClosed(true);
    const int code = QApplication::exec();
    // The QWindow returned by fromWinId belongs to the caller, so it is deleted once the loop has
    // ended.
    delete parent;
    return code;
}

} // namespace tomelet
