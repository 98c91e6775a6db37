// LoadIcon: the first icon of a file as the window's and the application's icon.

#include "tests/support/ScriptedWindowFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <fstream>

namespace tomelet {
namespace {

using IconCommandsTest = testing::ScriptedWindowFixture;

// An icon file of one image, as Qt writes it.
QByteArray iconFileOf(QRgb colour, int side) {
    // ARGB32 keeps an alpha channel, and filling with a qRgb colour makes every pixel opaque in
    // that colour.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT. A failed
    // write still records a test failure.
    EXPECT_TRUE(QImageWriter(&buffer, "ico").write(image));
    return bytes;
}

// Two single-image icon files joined into one that holds both, in that order.
QByteArray twoIcons(const QByteArray& first, const QByteArray& second) {
    // An ICO file starts with a 6-byte header (reserved, type, image count), then one 16-byte
    // directory entry per image. Each entry's bytes 12 to 15 hold the little-endian file offset of
    // that image's data.
    constexpr int HeaderSize = 6, EntrySize = 16;
    auto offsetOf = [](const QByteArray& file) {
        // Reads the image offset from the single directory entry of a one-image file.
        return qFromLittleEndian<quint32>(file.constData() + HeaderSize + 12);
    };
    QByteArray joined = first.left(HeaderSize);
    // Keeps the first file's header but sets its image count, at byte 4, to two.
    qToLittleEndian<quint16>(2, joined.data() + 4);
    const QByteArray firstData = first.mid(int(offsetOf(first)));
    const QByteArray secondData = second.mid(int(offsetOf(second)));
    // With two entries the image data starts at 6 + 2 × 16 = 38. The first image goes there and
    // the second follows right after the first image's bytes.
    const quint32 dataStart = HeaderSize + 2 * EntrySize;
    QByteArray firstEntry = first.mid(HeaderSize, EntrySize);
    QByteArray secondEntry = second.mid(HeaderSize, EntrySize);
    qToLittleEndian<quint32>(dataStart, firstEntry.data() + 12);
    qToLittleEndian<quint32>(dataStart + quint32(firstData.size()), secondEntry.data() + 12);
    return joined + firstEntry + secondEntry + firstData + secondData;
}

QRgb colourOf(const QIcon& icon) {
    const QList<QSize> sizes = icon.availableSizes();
    // An icon with no sizes gives 0, which differs from the opaque test colours, so a missing icon
    // fails the comparisons.
    if (sizes.isEmpty()) return 0;
    // Samples the top-left pixel of the first listed size. Each image is one solid colour, so one
    // pixel identifies it.
    return icon.pixmap(sizes.front()).toImage().pixel(0, 0);
}

TEST_F(IconCommandsTest, TheFirstIconOfAFileBecomesTheWindowsAndNoFileRestoresTheProgramsOwn) {
    createScriptedWindow("TITLE=Icons\nNEWPAGE=One\n");
    const std::string icons = (folder_ / "two.ico").string();
    // Red 16 × 16 comes first and blue 32 × 32 second, so a red result shows that the first icon
    // was chosen.
    const QByteArray bytes =
        twoIcons(iconFileOf(qRgb(255, 0, 0), 16), iconFileOf(qRgb(0, 0, 255), 32));
    std::ofstream(icons, std::ios::binary).write(bytes.constData(), bytes.size());
    const std::string text = (folder_ / "notes.txt").string();
    std::ofstream(text) << "no icon here";
    // The program's own icon is remembered by cache key, so the test can later check that it was
    // restored.
    const qint64 programIcon = QApplication::windowIcon().cacheKey();

    run("LoadIcon \"" + icons + "\" \"\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(colourOf(window_->windowIcon()), qRgb(255, 0, 0));
    EXPECT_EQ(colourOf(QApplication::windowIcon()), qRgb(255, 0, 0));
    // Only the first image is taken, so the window icon offers just the 16 × 16 size and not the
    // 32 × 32 one.
    EXPECT_EQ(window_->windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});

    // Without a tray icon the tray target changes nothing.
    run("LoadIcon \"" + icons + "\" \"trayicon\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(colourOf(window_->windowIcon()), qRgb(255, 0, 0));

    const std::pair<std::string, std::string> failures[] = {
        {(folder_ / "absent.ico").string(), "File not found!"},
        {text, text + " holds no icon this player can read."},
    };
    // Each failure sets its own [LastError] and leaves the red icon from the earlier load in
    // place.
    for (const auto& [file, error] : failures) {
        run("LoadIcon \"" + file + "\" \"\"");
        EXPECT_EQ(variable("LastError"), error);
        EXPECT_EQ(colourOf(window_->windowIcon()), qRgb(255, 0, 0));
    }

    // An empty file name reports no error and puts back the program's original application icon.
    run("LoadIcon \"\" \"\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), programIcon);
}

} // namespace
} // namespace tomelet
