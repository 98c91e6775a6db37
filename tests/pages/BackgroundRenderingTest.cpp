/*
 * Renders pages with different background looks through PageFixture and checks colours at chosen
 * pixels. The looks are solid fills, gradient bands, tiled, centred and stretched wallpapers,
 * large wallpapers decoded at the page's size, and the fallback to the colour when a wallpaper
 * cannot load. The last test maps page definition keys to a look. colourAt gives red in the low
 * byte and blue in the high byte. So a red pixel reads 0x0000FF, and gradient colours such as
 * 0xFF0000 are blue.
 */
#include "tests/support/LargePictures.h"
#include "tests/support/PageFixture.h"

namespace tomelet {
namespace {

using testing::colourAt;

class BackgroundRenderingTest : public testing::PageFixture {
protected:
    // A 3 x 2 picture with a different colour in every pixel.
    static QImage sixColours() {
        // Pixel (x, y) takes colours[y * 3 + x], so every position in a tile can be told apart.
        QImage image(3, 2, QImage::Format_RGB32);
        const QRgb colours[] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                                qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                image.setPixel(x, y, colours[y * 3 + x]);
        return image;
    }
};

TEST_F(BackgroundRenderingTest, SolidFillsThePageArea) {
    BackgroundLook look;
    look.colour = 0x336699;
    addPage("Solid").setLook(look);
    setSize(40, 30);
    const QImage image = render(1);
    for (const QPoint point : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 15)})
        EXPECT_EQ(colourAt(image, point.x(), point.y()), 0x336699);
}

TEST_F(BackgroundRenderingTest, VerticalGradientBandsRunFromTheTop) {
    BackgroundLook look;
    look.style = BackgroundStyle::Gradient;
    look.gradientColour1 = 0;
    look.gradientColour2 = 0xFF0000;
    // Angle 1 gives bands from top to bottom, one per row over 100 rows.
    look.gradientAngle = 1;
    addPage("Gradient").setLook(look);
    setSize(20, 100);
    const QImage image = render(1);
    EXPECT_EQ(colourAt(image, 0, 0), 0);
    // Black to blue over 100 bands steps 2.55: row 50 has blue 127 and the last row 252, never
    // quite 255.
    EXPECT_EQ(colourAt(image, 19, 50), 127 << 16);
    EXPECT_EQ(colourAt(image, 7, 99), 252 << 16);
    // One colour across a band.
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(colourAt(image, x, 10), colourAt(image, 0, 10));
}

TEST_F(BackgroundRenderingTest, HorizontalGradientPutsColourOneAtTheLeft) {
    BackgroundLook look;
    look.style = BackgroundStyle::Gradient;
    look.gradientColour1 = 0xFF;
    look.gradientColour2 = 0;
    look.gradientAngle = 0;
    addPage("Gradient").setLook(look);
    // 51 columns from red 255 to 0 step 5 per column, so column 50 holds 255 - 50 * 5 = 5.
    setSize(51, 10);
    const QImage image = render(1);
    EXPECT_EQ(colourAt(image, 0, 5), 0xFF);
    EXPECT_EQ(colourAt(image, 50, 0), 5);
    EXPECT_EQ(colourAt(image, 25, 9), colourAt(image, 25, 0));
    // Each column is its own band, so red strictly falls from column 10 to 11.
    EXPECT_GT(colourAt(image, 10, 0), colourAt(image, 11, 0));
}

TEST_F(BackgroundRenderingTest, TiledWallpaperRepeatsFromTheTopLeftCorner) {
    const QImage tile = sixColours();
    BackgroundLook look;
    look.style = BackgroundStyle::Wallpaper;
    look.wallpaperFile = writePicture("tile.png", tile);
    look.wallpaperStyle = WallpaperStyle::Tiled;
    addPage("Tiled").setLook(look);
    setSize(10, 7);
    const QImage image = render(1);
    // The tile repeats from (0, 0), so (7, 5) shows tile pixel (1, 1).
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(image.pixel(x, y), tile.pixel(x % 3, y % 2)) << x << "," << y;
}

TEST_F(BackgroundRenderingTest, CentredWallpaperSitsInTheMiddleOnTheColour) {
    const QImage tile = sixColours();
    BackgroundLook look;
    look.style = BackgroundStyle::Wallpaper;
    look.colour = 0x808080;
    look.wallpaperFile = writePicture("tile.png", tile);
    look.wallpaperStyle = WallpaperStyle::Centred;
    addPage("Centred").setLook(look);
    setSize(10, 7);
    const QImage image = render(1);
    // (10 - 3) / 2 = 3 and (7 - 2) / 2 = 2, rounded toward zero.
    EXPECT_EQ(image.pixel(3, 2), tile.pixel(0, 0));
    // (5, 3) is (3 + 2, 2 + 1), the tile's last pixel.
    EXPECT_EQ(image.pixel(5, 3), tile.pixel(2, 1));
    // The picture covers x 3..5 and y 2..3, so (2, 2) and (6, 2) just beside it show the colour.
    EXPECT_EQ(colourAt(image, 2, 2), 0x808080);
    EXPECT_EQ(colourAt(image, 6, 2), 0x808080);
    EXPECT_EQ(colourAt(image, 0, 0), 0x808080);
    EXPECT_EQ(colourAt(image, 9, 6), 0x808080);
}

TEST_F(BackgroundRenderingTest, StretchedWallpaperCoversTheWholeArea) {
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 0, 255));
    BackgroundLook look;
    look.style = BackgroundStyle::Wallpaper;
    look.colour = 0x00FF00;
    look.wallpaperFile = writePicture("halves.png", halves);
    look.wallpaperStyle = WallpaperStyle::Stretched;
    addPage("Stretched").setLook(look);
    setSize(40, 20);
    const QImage image = render(1);
    // The 2 x 1 picture spreads over 40 x 20: the left half is red (read 0x0000FF), the right half
    // blue. The green colour never shows.
    EXPECT_EQ(colourAt(image, 0, 0), 0x0000FF);
    EXPECT_EQ(colourAt(image, 39, 19), 0xFF0000);
    EXPECT_EQ(colourAt(image, 5, 10), 0x0000FF);
    EXPECT_EQ(colourAt(image, 34, 10), 0xFF0000);
}

TEST_F(BackgroundRenderingTest, AStretchedWallpaperLargerThanThePageIsDecodedAtThePagesSize) {
    QImage halves(400, 200, QImage::Format_RGB32);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 200; ++y)
            halves.setPixel(x, y, x < 200 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    BackgroundLook look;
    look.style = BackgroundStyle::Wallpaper;
    look.wallpaperFile = writePicture("halves.png", halves);
    look.wallpaperStyle = WallpaperStyle::Stretched;
    addPage("Stretched").setLook(look);
    setSize(40, 20);
    const QImage image = render(1);
    EXPECT_EQ(colourAt(image, 0, 0), 0x0000FF);
    EXPECT_EQ(colourAt(image, 19, 10), 0x0000FF);
    EXPECT_EQ(colourAt(image, 20, 10), 0xFF0000);
    EXPECT_EQ(colourAt(image, 39, 19), 0xFF0000);
    EXPECT_EQ(images_.count(), 1u);
    // One picture at 40 x 20 x 4 = 3200 bytes is kept, not the 400 x 200 x 4 = 320000 of its own
    // size.
    EXPECT_EQ(images_.bytes(), std::size_t(40) * 20 * 4);
}

// Four pages, each with a 16384 x 16384 wallpaper, took 5.1 GB. Stretched, each is
// decoded at its page's size; tiled, it is refused at its own size and the colour shows.
TEST_F(BackgroundRenderingTest, HugeWallpapersOnFourPagesCostTheirPagesSizeOnly) {
    BackgroundLook look;
    look.style = BackgroundStyle::Wallpaper;
    look.colour = 0x00AA00;
    look.wallpaperStyle = WallpaperStyle::Stretched;
    // Each page gets its own file, passing the page index to halvesPng.
    for (int page = 0; page < 4; ++page) {
        const std::string name = "huge" + std::to_string(page) + ".png";
        const std::string path = (folder_ / name).string();
        testing::writeFile(path, testing::halvesPng(16384, 16384, page));
        look.wallpaperFile = path;
        addPage(name).setLook(look);
    }
    // The fifth page reuses huge3.png, tiled, which needs the picture at its own size.
    look.wallpaperStyle = WallpaperStyle::Tiled;
    addPage("Tiled").setLook(look);
    setSize(200, 150);
    for (int index = 1; index <= 4; ++index) {
        SCOPED_TRACE(index);
        const QImage image = render(index);
        // Every picture shows black in the left half and white in the right, split at x = 100 of
        // 200.
        EXPECT_EQ(colourAt(image, 0, 75), 0x000000);
        EXPECT_EQ(colourAt(image, 99, 0), 0x000000);
        EXPECT_EQ(colourAt(image, 100, 149), 0xFFFFFF);
        EXPECT_EQ(colourAt(image, 199, 75), 0xFFFFFF);
    }
    EXPECT_EQ(images_.count(), 4u);
    // Four pictures at 200 x 150 x 4 = 120000 bytes each.
    EXPECT_EQ(images_.bytes(), std::size_t(4) * 200 * 150 * 4);
    const QImage tiled = render(5);
    // The tiled picture was refused, so only the colour shows.
    EXPECT_EQ(colourAt(tiled, 0, 0), 0x00AA00);
    EXPECT_EQ(colourAt(tiled, 199, 149), 0x00AA00);
}

TEST_F(BackgroundRenderingTest, WallpaperThatCannotBeLoadedLeavesTheColour) {
    testing::writeFile(folder_ / "broken.png", "not a picture at all");
    for (const std::string& file :
         {(folder_ / "missing.png").string(), (folder_ / "broken.png").string(), std::string()}) {
        SCOPED_TRACE(file);
        // A fresh page list per file keeps render(1..3) on this round's three pages.
        pages_ = std::make_unique<TTLPageList>(nullptr, images_);
        BackgroundLook look;
        look.style = BackgroundStyle::Wallpaper;
        look.colour = 0x0000AA;
        look.wallpaperFile = file;
        for (const WallpaperStyle style :
             {WallpaperStyle::Tiled, WallpaperStyle::Centred, WallpaperStyle::Stretched}) {
            look.wallpaperStyle = style;
            addPage("Page").setLook(look);
        }
        setSize(8, 8);
        // Missing, broken or empty, every style leaves the plain colour.
        for (int index = 1; index <= 3; ++index) {
            const QImage image = render(index);
            EXPECT_EQ(colourAt(image, 0, 0), 0x0000AA);
            EXPECT_EQ(colourAt(image, 7, 7), 0x0000AA);
        }
    }
}

TEST_F(BackgroundRenderingTest, PageKeysBecomeTheLook) {
    PageBackground definition;
    definition.style = 2;
    definition.colour = 0x010203;
    definition.wallpaperFile = "embedded:\\\\\\tile.png";
    // Style 2 maps to Wallpaper and wallpaper style 2 to Stretched; the file name, master page
    // flag and enter action are copied as given.
    definition.wallpaperStyle = 2;
    definition.showMasterPage = false;
    definition.enterAction = "SetVar \"[A]\" \"1\"";
    TTomeletBackground& background = addPage("Keys");
    background.applyDefinition(definition);
    EXPECT_EQ(background.look().style, BackgroundStyle::Wallpaper);
    EXPECT_EQ(background.look().wallpaperStyle, WallpaperStyle::Stretched);
    EXPECT_EQ(background.look().wallpaperFile, definition.wallpaperFile);
    EXPECT_FALSE(background.ShowMasterPage());
    EXPECT_EQ(background.EnterAction(), definition.enterAction);

    // Values the player has no meaning for fall back to the first choice.
    definition.style = 7;
    definition.wallpaperStyle = -1;
    background.applyDefinition(definition);
    EXPECT_EQ(background.look().style, BackgroundStyle::Solid);
    EXPECT_EQ(background.look().wallpaperStyle, WallpaperStyle::Tiled);
}

} // namespace
} // namespace tomelet
