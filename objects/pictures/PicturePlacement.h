#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace tomelet {

// How a picture fills its area, in the order of the publication's PICTSTYLE= numbers.
enum class TPicturePaintModes {
    pNormal,
    pStretch,
    pStretchAspect,
    pTile,
    pTileHorz,
    pTileVert,
    pAuto
};

inline constexpr int DefaultZoomFactor = 100;
inline constexpr int MinimumZoomFactor = 10;

// What decides where a picture goes in its area.
struct PictureLayout {
    TPicturePaintModes mode = TPicturePaintModes::pNormal;
    QSize imageSize; // the picture's own size
    int zoomFactor = DefaultZoomFactor;
    bool centered = false;
    // Moves a picture shown at its zoomed size left and up.
    QPoint pan;
};

// One copy of the picture in `target`, or, when `tiled`, copies of `target`'s size side by
// side from its top-left until the area is covered.
struct PicturePlacement {
    QRect target;
    bool tiled = false;
};

// A zoom factor as scripts and the publication give it: its absolute value, at least
// MinimumZoomFactor.
int zoomFactorFrom(std::int32_t percent);

// The picture's size at `zoomFactor` percent: each side at least one pixel, at most the
// largest a widget may have.
QSize zoomedSize(QSize imageSize, int zoomFactor);

// The largest size with the picture's aspect ratio that fits `area`.
QSize fittedSize(QSize imageSize, QSize area);

// Where the picture goes inside `area` (the object less its border). An empty target: there is
// nothing to draw.
PicturePlacement placePicture(const PictureLayout& layout, const QRect& area);

// How far the mouse may pan a picture shown at `zoomed` in an object of `objectSize` with a
// border of `lineWidth`.
QPoint panLimits(QSize zoomed, int lineWidth, QSize objectSize);

} // namespace tomelet
