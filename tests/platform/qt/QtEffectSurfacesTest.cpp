// Plug-in effects drawing into Qt images through the contract's surfaces.

#include "platform/qt/QtEffectSurfaces.h"

#include "tests/engine/PlugInFixture.h"

namespace tomelet {
namespace {

using QtEffectSurfacesTest = testing::PlugInFixture;

TEST_F(QtEffectSurfacesTest, APlugInEffectDrawsIntoTheImageAndPresentsWhatChanged) {
    start();
    ASSERT_EQ(load("Probe"), PlugInLoadCode::Loaded);
    QImage oldPage(8, 6, QImage::Format_RGB32), newPage(8, 6, QImage::Format_RGB32);
    oldPage.fill(Qt::red);
    newPage.fill(Qt::blue);
    QImage shown = oldPage.copy();
    std::vector<QRect> presented;
    const QtEffectImage from(oldPage), to(newPage);
    QtEffectTarget target(shown, [&](const QRect& changed) { presented.push_back(changed); });

    PlugIns::EffectDrawing drawing{from.view(), to.view(), target.target(), 2, 0, 6, 6, 1, ""};
    ASSERT_TRUE(plugIns->RenderEffect("ProbeWipe", drawing));

    EXPECT_EQ(presented, (std::vector<QRect>{QRect(2, 0, 4, 3), QRect(2, 3, 4, 3)}));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(shown.pixel(x, 5), x >= 2 && x < 6 ? qRgb(0, 0, 255) : qRgb(255, 0, 0)) << x;
}

TEST_F(QtEffectSurfacesTest, ARectangleBeyondTheImageIsCutToIt) {
    QImage shown(8, 6, QImage::Format_ARGB32_Premultiplied);
    std::vector<QRect> presented;
    QtEffectTarget target(shown, [&](const QRect& changed) { presented.push_back(changed); });
    TomeletTarget* surface = target.target();
    surface->present(surface, -5, -5, 100, 3);
    surface->present(surface, 9, 0, 12, 6);
    EXPECT_EQ(presented, std::vector<QRect>{QRect(0, 0, 8, 3)});
}

} // namespace
} // namespace tomelet
