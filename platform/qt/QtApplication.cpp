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
    // Publications place, size and shape their own windows and drive other programs' windows,
    // which Wayland does not let a client do: in a Wayland session the player plays through
    // XWayland, natively only when the user asks for it (QT_QPA_PLATFORM=wayland).
    if (!environmentSet("QT_QPA_PLATFORM")) {
        if (environmentSet("DISPLAY")) {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else if (environmentSet("WAYLAND_DISPLAY")) {
            start.failure = "no X display: on Wayland the player plays through XWayland, which "
                            "this session does not offer (DISPLAY is not set); set "
                            "QT_QPA_PLATFORM=wayland to play natively, where publications cannot "
                            "place or size their own windows";
            return start;
        } else {
            start.failure = "no display: set DISPLAY, or QT_QPA_PLATFORM=offscreen to play "
                            "without one";
            return start;
        }
    }
    // No Qt::AA_ShareOpenGLContexts: it would load the OpenGL driver in every run. The context
    // web views share is made only for publications that show them (SharedGlContext).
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

bool isNativeWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace tomelet
