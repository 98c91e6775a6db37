#pragma once

#include <QRect>

class QWidget;

namespace tomelet {

// The monitor a window is on, in screen coordinates: its whole area and its work area (the
// whole area less the panels and task bars the desktop reserves).
struct MonitorAreas {
    QRect full;
    QRect work;
};

// The primary monitor when the window is on none yet.
MonitorAreas monitorAreasOf(const QWidget& window);

} // namespace tomelet
