#include "package/Package.h"
#include "package/PackageWriter.h"
#include "shell/TScreenSaverPreview.h"
#include "tests/support/QtTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

class ScreenSaverPreviewTest : public ::testing::Test {
protected:
    ScreenSaverPreviewTest() { testing::qtApplication(); }

    std::filesystem::path saverWithPreview(const std::string& previewName,
                                           const std::string& bytes) {
        const std::filesystem::path path = folder_ / "saver.scr";
        PackageWriter writer(path);
        MemoryInputStream text("TITLE=Saver\r\n");
        writer.addEntry({.name = "RUNTIME.PUB"}, text);
        MemoryInputStream picture(bytes);
        writer.addEntry({.name = "preview.png"}, picture);
        PackageDirectory directory;
        directory.publicationKind = PublicationKind::screenSaver;
        directory.previewImage = previewName;
        writer.finish(directory);
        return path;
    }

    testing::TemporaryFolder folder_;
};

std::string redPng() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST_F(ScreenSaverPreviewTest, PictureStretchesOverTheWindowOrTheWindowIsBlack) {
    const QImage picture = previewPicture(saverWithPreview("preview.png", redPng()));
    ASSERT_EQ(picture.size(), QSize(2, 2));
    TScreenSaverPreview preview(picture);
    preview.resize(152, 112);
    const QImage shown = preview.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(151, 111), qRgb(255, 0, 0));
    EXPECT_EQ(preview.windowTitle(), "ScreenSaver");

    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"", redPng()},
                                      {"preview.png", "not a picture"},
                                      {"missing.png", redPng()}}) {
        SCOPED_TRACE(name + " " + bytes.substr(0, 5));
        TScreenSaverPreview black(previewPicture(saverWithPreview(name, bytes)));
        black.resize(40, 30);
        EXPECT_EQ(black.grab().toImage().pixel(20, 15), qRgb(0, 0, 0));
    }
}

} // namespace
} // namespace tomelet
