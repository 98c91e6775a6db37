/*
 * Tests the pure placement arithmetic for pictures. placePicture turns a layout (paint mode, image
 * size, zoom percent, centring, pan) and a drawing area into a target rectangle and a tile flag.
 * zoomFactorFrom turns a stored percent into a zoom. zoomedSize scales a size within the widget
 * limit. panLimits gives the largest pan offsets.
 */
#include "objects/pictures/PicturePlacement.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <limits>

namespace tomelet {
namespace {

using Mode = TPicturePaintModes;

// The defaults are 100 %, not centred, and no pan.
PictureLayout layout(Mode mode, QSize image, int zoom = 100, bool centred = false,
                     QPoint pan = {}) {
    return {mode, image, zoom, centred, pan};
}

struct PlacementCase {
    const char* what;
    PictureLayout layout;
    QRect area;
    QRect target;
    bool tiled = false;
};

// Some traced cases. Centred: 5 + (100 - 40) / 2 = 35 and 5 + (80 - 30) / 2 = 30. The pan is
// subtracted: 5 - 10 = -5 and 5 - 5 = 0. Proportional: 400 x 300 in 300 x 300 scales by 0.75 to
// 300 x 225, and centred gives y (300 - 225) / 2 = 37. Automatic at 400 % makes 160 x 120, shrunk
// to fit 100 x 80 as 100 x 75. Tiled modes give the rectangle of one tile with tiled set. An empty
// image or area gives a null rectangle.
TEST(PicturePlacement, EachPaintModePutsThePictureWhereItBelongs) {
    const QRect area(5, 5, 100, 80);
    const QSize image(40, 30);
    const PlacementCase cases[] = {
        {"normal at its own size", layout(Mode::pNormal, image), area, {5, 5, 40, 30}},
        {"normal zoomed in", layout(Mode::pNormal, image, 200), area, {5, 5, 80, 60}},
        {"normal at the smallest zoom", layout(Mode::pNormal, image, 10), area, {5, 5, 4, 3}},
        {"normal centred", layout(Mode::pNormal, image, 100, true), area, {35, 30, 40, 30}},
        {"normal panned left and up",
         layout(Mode::pNormal, image, 200, false, {10, 5}),
         area,
         {-5, 0, 80, 60}},
        {"centring ignores the pan",
         layout(Mode::pNormal, image, 100, true, {10, 5}),
         area,
         {35, 30, 40, 30}},
        {"a centred picture larger than the area is cut evenly",
         layout(Mode::pNormal, {200, 100}, 100, true),
         area,
         {-45, -5, 200, 100}},
        {"stretch fills the area", layout(Mode::pStretch, image, 300), area, area},
        {"proportional fills one side",
         layout(Mode::pStretchAspect, {400, 300}),
         {0, 0, 300, 300},
         {0, 0, 300, 225}},
        {"proportional centred",
         layout(Mode::pStretchAspect, {400, 300}, 100, true),
         {0, 0, 300, 300},
         {0, 37, 300, 225}},
        {"proportional of a tall picture",
         layout(Mode::pStretchAspect, {30, 60}),
         {0, 0, 100, 100},
         {0, 0, 50, 100}},
        {"automatic shrinks a picture too large for its area",
         layout(Mode::pAuto, {400, 300}),
         {0, 0, 300, 300},
         {0, 0, 300, 225}},
        {"automatic leaves a picture that fits",
         layout(Mode::pAuto, image, 100, false, {3, 4}),
         area,
         {2, 1, 40, 30}},
        {"automatic shrinks a picture zoomed beyond its area",
         layout(Mode::pAuto, image, 400),
         area,
         {5, 5, 100, 75}},
        {"tiles at the zoomed size", layout(Mode::pTile, image, 50), area, {5, 5, 20, 15}, true},
        {"horizontal tiles take the area's height",
         layout(Mode::pTileHorz, image),
         area,
         {5, 5, 40, 80},
         true},
        {"vertical tiles take the area's width",
         layout(Mode::pTileVert, image),
         area,
         {5, 5, 100, 30},
         true},
        {"no picture", layout(Mode::pStretch, QSize()), area, QRect()},
        {"no area", layout(Mode::pStretch, image), {5, 5, 0, 10}, QRect()},
    };
    for (const PlacementCase& each : cases) {
        const PicturePlacement placement = placePicture(each.layout, each.area);
        EXPECT_EQ(placement.target, each.target) << each.what;
        EXPECT_EQ(placement.tiled, each.tiled) << each.what;
    }
}

// The sign is dropped and the floor is 10. The int32 minimum has no positive int32 of the same
// size, so it maps to the int maximum.
TEST(PicturePlacement, ZoomFactorsAreMagnitudesOfAtLeastTenPercent) {
    const std::pair<std::int32_t, int> cases[] = {
        {5, 10},
        {-150, 150},
        {0, 10},
        {100, 100},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<int>::max()},
    };
    for (const auto& [percent, zoom] : cases)
        EXPECT_EQ(zoomFactorFrom(percent), zoom) << percent;
}

TEST(PicturePlacement, ZoomedSizesStayWithinWhatAWidgetMayHave) {
    // 3 x 3 at 10 % would be 0.3 pixels, so each side is kept at 1 or more.
    EXPECT_EQ(zoomedSize({3, 3}, 10), QSize(1, 1));
    EXPECT_EQ(zoomedSize({30000, 20}, std::numeric_limits<int>::max()),
              QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(zoomedSize({}, 200), QSize());
}

TEST(PicturePlacement, PanLimitsLetTheWholePictureAndBorderBeSeen) {
    // Middle value 1 and object 50 x 50: the limits are 80 - 48 = 32 and 60 - 48 = 12. A picture
    // no larger than what is left gives 0. A huge middle value still yields limits capped at
    // QWIDGETSIZE_MAX.
    EXPECT_EQ(panLimits({80, 60}, 1, {50, 50}), QPoint(32, 12));
    EXPECT_EQ(panLimits({20, 20}, 2, {50, 50}), QPoint(0, 0));
    EXPECT_EQ(panLimits({80, 60}, std::numeric_limits<int>::max(), {50, 50}),
              QPoint(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

} // namespace
} // namespace tomelet
