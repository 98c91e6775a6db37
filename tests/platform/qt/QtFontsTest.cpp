#include "platform/qt/QtFonts.h"

#include "tests/support/QtTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QFontInfo>
#include <filesystem>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

TEST(QtFontsTest, WindowsNamesDrawWithTheirMetricTwins) {
    testing::qtApplication();
    substituteWindowsFonts();
    const std::pair<const char*, const char*> names[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Tahoma", "DejaVu Sans"},
    };
    for (const auto& [windows, installed] : names) {
        EXPECT_EQ(QFont::substitute(windows), QString(installed).toLower()) << windows;
        EXPECT_EQ(QFontInfo(QFont(windows)).family(), installed) << windows;
    }
}

TEST(QtFontsTest, PackageFontsComeAndGoWithTheHost) {
    testing::qtApplication();
    const testing::TemporaryFolder folder;
    // A font of the system standing in for one the package wrote out.
    const std::filesystem::path font = folder / "Packaged.ttf";
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", font);

    QtFontHost host;
    ASSERT_TRUE(host.addFont(font.string()));
    host.removeFont(font.string());
    EXPECT_TRUE(host.addFont(font.string())) << "a removed font can be added again";
    host.removeFont(font.string());
    EXPECT_FALSE(host.addFont((folder / "missing.ttf").string()));
    const std::filesystem::path broken = folder / "broken.ttf";
    testing::writeFile(broken, "not a font");
    EXPECT_FALSE(host.addFont(broken.string()));
}

} // namespace
} // namespace tomelet
