/*
 * The filter sits on the whole application from construction to destruction, so it sees every key
 * press before the widget it is meant for.
 */
#include "windows/CustomWindowKeys.h"

#include "objects/core/HotKeys.h"
#include "objects/inputs/TTomeletEditField.h"
#include "platform/qt/WidgetReceiver.h"

#include <QApplication>
#include <QKeyEvent>

namespace tomelet {

CustomWindowKeys::CustomWindowKeys(std::function<QWidget*(const QWidget& window)> objectsOf,
                                   std::function<bool()> help)
    : objectsOf_(std::move(objectsOf)), help_(std::move(help)) {
    qApp->installEventFilter(this);
}

CustomWindowKeys::~CustomWindowKeys() {
    qApp->removeEventFilter(this);
}

bool CustomWindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const QWidget* widget = widgetReceiving(watched);
    if (!widget || !widget->window() || !widget->window()->isEnabled()) return false;
    const QWidget* objects = objectsOf_(*widget->window());
    if (!objects) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Returning false lets the key travel on; only F1 with help shown, or a key for which
    // offerHotKeyAmong is true, is consumed.
    if (key.key() == Qt::Key_Escape && focusedInputFails(QApplication::focusWidget())) return false;
    if (key.key() == Qt::Key_F1 && help_ && help_()) return true;
    return offerHotKeyAmong(*objects, hotKeyOf(key));
}

} // namespace tomelet
