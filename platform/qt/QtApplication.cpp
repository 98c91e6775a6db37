#include "platform/qt/QtApplication.h"

#include "platform/qt/QtFonts.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>

namespace tomelet {
namespace {

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

ApplicationStart startApplication(int& argc, char** argv) {
    ApplicationStart start;
    if (!environmentSet("QT_QPA_PLATFORM")) {
        if (environmentSet("DISPLAY"))
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        else if (!environmentSet("WAYLAND_DISPLAY")) {
            start.failure = "no display: set DISPLAY, or QT_QPA_PLATFORM=offscreen to play "
                            "without one";
            return start;
        }
    }
    start.application = std::make_unique<QApplication>(argc, argv);
    // The publication decides when the player ends (its close sequence), not the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    substituteWindowsFonts();
    return start;
}

bool isHeadlessDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace tomelet
