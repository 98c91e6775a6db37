/*
 * Checks that previewPicture reads the preview image named in a screen-saver package's directory,
 * and that ScreenSaverPreview stretches that picture over its whole window or paints the window
 * black when there is no picture. The fixture writes a package to a temporary folder and reads it
 * back through previewPicture. Each test then grabs the widget's rendering and compares pixels.
 */
#include "shell/ScreenSaverPreview.h"

#include "package/Package.h"
#include "tests/package/PackageFixture.h"
#include "tests/support/QtTestApplication.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

class ScreenSaverPreviewTest : public ::testing::Test {
protected:
    // Widgets need a Qt application, so it is made before any test builds one.
    ScreenSaverPreviewTest() { testing::qtApplication(); }

    // Always stores `bytes` under the entry "preview.png" but names `previewName` in the
    // directory, so any other name points at no entry. Each call rewrites the same saver.scr in
    // the folder.
    std::filesystem::path saverWithPreview(const std::string& previewName,
                                           const std::string& bytes) {
        const std::filesystem::path path = folder_ / "saver.scr";
        PackageDirectory directory;
        directory.publicationKind = PublicationKind::ScreenSaver;
        directory.previewImage = previewName;
        testing::writePackage(path,
                              {testing::stored("RUNTIME.PUB", "TITLE=Saver\r\n"),
                               testing::stored("preview.png", bytes)},
                              directory);
        return path;
    }

    testing::TemporaryFolder folder_;
};

TEST_F(ScreenSaverPreviewTest, PictureStretchesOverTheWindowOrTheWindowIsBlack) {
    const QImage picture =
        previewPicture(saverWithPreview("preview.png", testing::pngBytes({2, 2}, Qt::red)));
    ASSERT_EQ(picture.size(), QSize(2, 2));
    ScreenSaverPreview preview(picture);
    preview.resize(152, 112);
    // The 2×2 picture fills the whole 152×112 window: the opposite corner pixels are both red, so
    // it is scaled over the window rather than drawn at its own size.
    const QImage shown = preview.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(151, 111), qRgb(255, 0, 0));
    EXPECT_EQ(preview.windowTitle(), "ScreenSaver");

    // Three ways of having no picture are tried: an empty preview name, an entry that is not an
    // image, and a name with no entry. Each must leave the window black.
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::string>{"", testing::pngBytes({2, 2}, Qt::red)},
          {"preview.png", "not a picture"},
          {"missing.png", testing::pngBytes({2, 2}, Qt::red)}}) {
        // The name and the first five bytes identify which case failed.
        SCOPED_TRACE(name + " " + bytes.substr(0, 5));
        ScreenSaverPreview black(previewPicture(saverWithPreview(name, bytes)));
        black.resize(40, 30);
        EXPECT_EQ(black.grab().toImage().pixel(20, 15), qRgb(0, 0, 0));
    }
}

} // namespace
} // namespace tomelet
