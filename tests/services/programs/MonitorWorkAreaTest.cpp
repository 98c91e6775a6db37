/*
 * Checks monitorWorkArea, which picks the monitor that holds a window's centre, or the nearest
 * monitor when the centre lies on none, and limits the desktop work area to it. With no monitors
 * known, the whole work area comes back. A monitor lying outside the work area comes back whole.
 */
#include "services/programs/MonitorWorkArea.h"

#include <gtest/gtest.h>
#include <string>

namespace tomelet {
namespace {

// Renders an area as "x,y widthxheight" so a failing row prints readable geometry.
std::string text(const WindowGeometry& area) {
    return std::to_string(area.x) + "," + std::to_string(area.y) + " " +
           std::to_string(area.width) + "x" + std::to_string(area.height);
}

TEST(MonitorWorkAreaTest, TheWindowsMonitorLimitsTheDesktopsWorkArea) {
    // Two monitors side by side, the right one lower and taller; a panel of 30 at the top of
    // the desktop.
    const WindowGeometry desktop{0, 30, 1800, 1170};
    // The right monitor starts at x 800, where the left one's columns 0 to 799 end.
    const std::vector<WindowGeometry> pair{{0, 0, 800, 600}, {800, 0, 1000, 1200}};
    struct Case {
        const char* what;
        std::vector<WindowGeometry> monitors;
        WindowGeometry window;
        std::string expected;
    };
    // The left work area is 0,30 800x570: 600 rows less the 30-row panel. A window at 699 wide 200
    // has its centre at 699 + 100 = 799, the left monitor's last column, so it stays left. At 700
    // wide 300 the centre is 850, which lies on the right monitor.
    const Case cases[] = {
        {"on the left", pair, {100, 100, 200, 100}, "0,30 800x570"},
        {"on the right", pair, {900, 500, 200, 100}, "800,30 1000x1170"},
        {"across both, the centre decides", pair, {700, 100, 300, 100}, "800,30 1000x1170"},
        {"its centre on the edge's last pixel", pair, {699, 100, 200, 100}, "0,30 800x570"},
        {"off every monitor: the nearest", pair, {-500, 700, 100, 100}, "0,30 800x570"},
        {"beyond the right", pair, {2500, 300, 100, 100}, "800,30 1000x1170"},
        {"no monitors known", {}, {100, 100, 200, 100}, "0,30 1800x1170"},
        {"a monitor outside the work area",
         {{3000, 0, 640, 480}},
         {3100, 10, 50, 50},
         "3000,0 640x480"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(text(monitorWorkArea(desktop, testCase.monitors, testCase.window)),
                  testCase.expected)
            << testCase.what;
}

} // namespace
} // namespace tomelet
