/*
 * Checks how dialogFont turns publication settings into a Qt font: default settings give bold
 * 12-pixel Arial, and a custom name, point size and style mask carry over into the font.
 */
#include "windows/DialogFont.h"

#include "package/PublicationModel.h"
#include "tests/windows/ModalDialogDriver.h"

namespace tomelet {
namespace {

TEST(DialogFontTest, ComesFromTheCustomFontSettings) {
    testing::qtApplication();
    const QFont standard = dialogFont(PublicationSettings{});
    EXPECT_EQ(standard.family(), "Arial");
    EXPECT_EQ(standard.pixelSize(), 12) << "9 points on a 96 dots-per-inch display";
    EXPECT_TRUE(standard.bold());
    EXPECT_FALSE(standard.italic());

    PublicationSettings settings;
    settings.customFontName = "Times New Roman";
    settings.customFontSize = 12;
    // The mask 2 | 4 | 8 gives italic, underline and strike-out, and turns bold off even though
    // the defaults have it on.
    settings.customFontStyle = 2 | 4 | 8;
    const QFont custom = dialogFont(settings);
    EXPECT_EQ(custom.family(), "Times New Roman");
    EXPECT_EQ(custom.pixelSize(), 16);
    EXPECT_FALSE(custom.bold());
    EXPECT_TRUE(custom.italic());
    EXPECT_TRUE(custom.underline());
    EXPECT_TRUE(custom.strikeOut());
}

} // namespace
} // namespace tomelet
