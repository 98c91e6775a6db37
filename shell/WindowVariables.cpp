/*
 * Implements the window system variables by reading and setting the publication window's Qt
 * geometry, state, order and title. Left, top, width and height are the frame's, including
 * decorations. Client values come from the widget itself, with the menu bar taken off the height.
 * Page-area values come from the window's pageArea. Text passes between the scripts' code page and
 * Qt's Unicode through UTF-8 in both directions.
 */
#include "shell/WindowVariables.h"

#include "objects/core/TTomeletObj.h"
#include "platform/CodePage.h"
#include "shell/ApplicationTitle.h"
#include "shell/TWorkForm.h"
#include "windows/TomeletTray.h"

#include <QApplication>

namespace tomelet {
namespace {

QString fromCodePage(std::string_view text) {
    return QString::fromStdString(toUtf8(text));
}

std::string toCodePage(const QString& text) {
    return fromUtf8(text.toStdString());
}

} // namespace

int WindowVariables::left() const {
    return window_.frameGeometry().x();
}
int WindowVariables::top() const {
    return window_.frameGeometry().y();
}
int WindowVariables::width() const {
    return window_.frameGeometry().width();
}
int WindowVariables::height() const {
    return window_.frameGeometry().height();
}
// The whole widget width: the menu bar takes height only.
int WindowVariables::clientWidth() const {
    return window_.width();
}
// The client area lies below the menu bar, as on the system the publications come from.
int WindowVariables::clientHeight() const {
    return window_.clientRect().height();
}
int WindowVariables::pageAreaWidth() const {
    return window_.pageArea().width();
}
int WindowVariables::pageAreaHeight() const {
    return window_.pageArea().height();
}
// The client area's corner, below the menu bar.
int WindowVariables::clientScreenLeft() const {
    return window_.mapToGlobal(window_.clientRect().topLeft()).x();
}
int WindowVariables::clientScreenTop() const {
    return window_.mapToGlobal(window_.clientRect().topLeft()).y();
}
bool WindowVariables::applicationMinimized() const {
    // A window hidden in the tray is the tray publication's minimised state.
    const TTomeletTrayIcon* tray = window_.trayIcon();
    return window_.isMinimized() || (tray && tray->hidesToTray() && window_.isHidden());
}
bool WindowVariables::maximized() const {
    return window_.isMaximized();
}

// The window keeps the order as a number: 1 is on top, 2 is at the bottom, and any other value, 0
// included, reads as Normal. setOrder writes the same numbers back.
WindowOrder WindowVariables::order() const {
    switch (window_.windowOrder()) {
    case 1:
        return WindowOrder::OnTop;
    case 2:
        return WindowOrder::OnBottom;
    default:
        return WindowOrder::Normal;
    }
}

std::string WindowVariables::caption() const {
    return toCodePage(window_.windowTitle());
}
std::string WindowVariables::applicationTitle() const {
    return tomelet::applicationTitle();
}
// The native window's id; 0 until the window exists on the display.
std::uint64_t WindowVariables::handle() const {
    return std::uint64_t(window_.internalWinId());
}
// The name of the object that owns the focused widget. It is empty when nothing has focus or the
// focused widget belongs to no object.
std::string WindowVariables::focusedObject() const {
    const TTomeletObj* object = owningObject(QApplication::focusWidget());
    return object ? object->name() : std::string();
}

// move places the frame, so a value written here reads back the same from left() and top().
void WindowVariables::setLeft(int value) {
    window_.move(value, window_.frameGeometry().y());
}
void WindowVariables::setTop(int value) {
    window_.move(window_.frameGeometry().x(), value);
}
// The frame's size less what the frame adds is the client's.
void WindowVariables::setWidth(int value) {
    // The decoration is measured before the resize: with a frame 810 wide around a client 800
    // wide, setWidth(1000) asks for a client 990 wide.
    setClientWidth(value - (window_.frameGeometry().width() - window_.width()));
}
void WindowVariables::setHeight(int value) {
    // window_.height() is the whole client, menu bar included, so the frame's extra height
    // excludes the menu bar and the size passed on keeps it.
    window_.setClientSize(window_.width(),
                          value - (window_.frameGeometry().height() - window_.height()));
}
void WindowVariables::setClientWidth(int value) {
    window_.setClientSize(value, window_.height());
}
// The menu bar's height is added so that the area below the menu bar gets `value`: with a 20-pixel
// bar, setClientHeight(400) asks for 420.
void WindowVariables::setClientHeight(int value) {
    window_.setClientSize(window_.width(), value + window_.menuBarHeight());
}
void WindowVariables::setPageAreaWidth(int value) {
    window_.setPageAreaSize(value, window_.pageArea().height());
}
void WindowVariables::setPageAreaHeight(int value) {
    window_.setPageAreaSize(window_.pageArea().width(), value);
}

// Minimize returns before the raise and activation below, which would bring the window back.
// Maximize and Restore fall through to raise the window and give it focus.
void WindowVariables::requestState(WindowStateRequest request) {
    switch (request) {
    case WindowStateRequest::Minimize:
        window_.showMinimized();
        return;
    case WindowStateRequest::Maximize:
        window_.showMaximized();
        break;
    case WindowStateRequest::Restore:
        window_.showNormal();
        break;
    }
    window_.raise();
    window_.activateWindow();
}

void WindowVariables::setOrder(WindowOrder order) {
    window_.setWindowOrder(order == WindowOrder::OnTop      ? 1
                           : order == WindowOrder::OnBottom ? 2
                                                            : 0);
}
void WindowVariables::setCaption(const std::string& caption) {
    window_.setWindowTitle(fromCodePage(caption));
    // The tray hint gets the caption as it came in the code page, not the converted QString.
    if (TTomeletTrayIcon* tray = window_.trayIcon()) tray->setHint(caption);
}
void WindowVariables::setApplicationTitle(const std::string& title) {
    tomelet::setApplicationTitle(title);
}

} // namespace tomelet
