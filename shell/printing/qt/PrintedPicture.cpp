#include "shell/printing/qt/PrintedPicture.h"

#include "imaging/LoadPicture.h"
#include "package/imagecache/ImageCache.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/qt/QtBitmap.h"
#include "shell/printing/PrintGeometry.h"
#include "shell/printing/qt/PrintJobRun.h"
#include "shell/printing/qt/PrinterService.h"

#include <QPainter>

namespace tomelet {

QString printPictureFile(PrinterService& printers, ImageCache& images, std::string_view name,
                         int percent, double inchWidth, double inchHeight, int copies,
                         QWidget* window) {
    const QString shownName = QString::fromStdString(toUtf8(name));
    const std::optional<std::string> bytes = images.ReadPictureBytes(name);
    if (!bytes)
        return QStringLiteral("The picture %1 cannot be printed: the file was not found.")
            .arg(shownName);
    const PictureResult picture = loadPicture(*bytes, name);
    if (!picture.succeeded())
        return QStringLiteral("The picture %1 cannot be printed: %2")
            .arg(shownName, QString::fromStdString(picture.message));
    const bool vector = picture.picture.format == PictureFormat::Wmf ||
                        picture.picture.format == PictureFormat::Emf;
    const QString title = QString::fromStdString(toUtf8(extractFileName(name)));
    const auto drawCopy = [&](PrintJob& job) {
        const PrinterMetrics printer{job.printableSize().width(), job.printableSize().height(),
                                     job.dotsPerInchX(), job.dotsPerInchY()};
        const PixelRect placed =
            PlaceOnPage(printer, {picture.picture.width(), picture.picture.height()}, percent,
                        inchWidth, inchHeight);
        if (placed.width <= 0 || placed.height <= 0) return true;
        QImage image;
        if (vector) {
            const PictureResult drawn =
                loadPictureShownAt(*bytes, name, placed.width, placed.height);
            if (!drawn.succeeded()) return false;
            image = toQImage(drawn.picture.bitmap());
        } else {
            image = toQImage(picture.picture.bitmap());
        }
        if (image.isNull()) return false;
        job.painter().drawImage(QRect(placed.left, placed.top, placed.width, placed.height), image);
        return true;
    };
    return runPrintJob(printers, title, copies, drawCopy, window);
}

} // namespace tomelet
