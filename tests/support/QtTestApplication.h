#pragma once

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>

namespace tomelet::testing {

// The one application object of a test binary, on Qt's offscreen platform unless the binary
// made one of its own, so widget tests run without a display. Call before creating any widget.
inline QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "tomelet-test";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        // A binary whose windows must be on a real display made its application first.
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return existing;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* created = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return created;
    }();
    return *application;
}

// A publication colour (blue * 65536 + green * 256 + red) of a pixel, alpha ignored.
inline int colourAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

// A picture of one colour as the bytes of a PNG file.
inline std::string pngBytes(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace tomelet::testing
