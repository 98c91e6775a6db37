#pragma once

#include <QRect>
#include <QSize>

namespace tomelet {

enum class TTrackBarOrientation { trHorizontal = 0, trVertical = 1 };

// Where a track bar's track and thumb lie for a value, and which value a thumb dragged to a
// place stands for. The track runs the whole length of the control; larger values lie right,
// or up on a vertical bar.
struct TrackBarGeometry {
    QSize size;
    TTrackBarOrientation orientation = TTrackBarOrientation::trHorizontal;
    QSize track{3, 3}; // across the bar: the height of a horizontal track, the width of a vertical
    QSize thumb{10, 10};
    int minimum = 0;
    int maximum = 100;

    bool vertical() const { return orientation == TTrackBarOrientation::trVertical; }
    QRect trackRect() const;
    QRect thumbRect(int value) const;
    // The value of a thumb whose left (top when vertical) edge is at `edge`, clamped to the
    // range.
    int valueAtThumbEdge(int edge) const;
};

} // namespace tomelet
