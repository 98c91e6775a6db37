/*
 * Lets scripts read, move and click the mouse pointer in page coordinates. Positions are converted
 * between global screen points and the page list, shifted by the page area's top-left corner. A
 * click sends made-up left-button press and release events straight to the widget under the
 * pointer; it does not go through the system.
 */
#include "shell/WindowPointer.h"

#include "pages/TTLPageList.h"
#include "shell/TWorkForm.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>

namespace tomelet {
namespace {

constexpr int PressMilliseconds = 100;

// A press carries the left button as held and a release carries none. A null widget gets nothing:
// the pointer is over none of this application's widgets, or the widget was destroyed before the
// release.
void sendButton(QWidget* widget, QEvent::Type type, const QPoint& global) {
    if (!widget) return;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

WindowPointer::WindowPointer(TWorkForm& window) : window_(window) {
    setPointerDevice(this);
}

// The device is cleared only while it is still this one, so a pointer device set later is left in
// place.
WindowPointer::~WindowPointer() {
    if (pointerDevice() == this) setPointerDevice(nullptr);
}

// With the cursor at page-list point (130, 80) and the page area's corner at (10, 20), the result
// is (120, 60).
PagePoint WindowPointer::position() const {
    const QPoint onPages = window_.pageList().mapFromGlobal(QCursor::pos());
    const QPoint origin = window_.pageArea().topLeft();
    return {onPages.x() - origin.x(), onPages.y() - origin.y()};
}

void WindowPointer::moveTo(PagePoint point) {
    const QPoint origin = window_.pageArea().topLeft();
    QCursor::setPos(
        window_.pageList().mapToGlobal(QPoint(point.x + origin.x(), point.y + origin.y())));
}

void WindowPointer::clickLeftButton() {
    const QPoint global = QCursor::pos();
    // The QPointer turns null if the widget is destroyed while the press is handled, so the
    // release then sends nothing.
    QPointer<QWidget> target = QApplication::widgetAt(global);
    sendButton(target, QEvent::MouseButtonPress, global);
    // Blocks the GUI thread for 100 ms between press and release; no events are handled meanwhile.
    QThread::msleep(PressMilliseconds);
    sendButton(target, QEvent::MouseButtonRelease, global);
}

} // namespace tomelet
