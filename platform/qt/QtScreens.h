#pragma once

#include <QRect>

class QWidget;

namespace tomelet {

// The monitor a window is on, in screen coordinates: its whole area and its work area (the
// whole area less the panels and task bars the desktop reserves), and the desktop that all
// monitors make together.
struct MonitorAreas {
    QRect full;
    QRect work;
    QRect desktop;
};

// The primary monitor when the window is on none yet.
MonitorAreas monitorAreasOf(const QWidget& window);

} // namespace tomelet
