// The publication window's keys, the screen saver's end on the user's input, and the input
// lock.

#include "objects/core/HotKeys.h"
#include "objects/inputs/TTomeletEditField.h"
#include "pages/RelativePage.h"
#include "pages/TTLPageList.h"
#include "platform/qt/WidgetReceiver.h"
#include "shell/PublicationMenus.h"
#include "shell/TWorkForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace tomelet {
namespace {

// True for widgets that take typed text: line edits, rich and plain text edits, spin boxes, and
// combo boxes only when they are editable. handleKey uses it so that Home and End still move the
// caret in such a field instead of turning pages.
bool isEditField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           (qobject_cast<const QComboBox*>(widget) &&
            static_cast<const QComboBox*>(widget)->isEditable());
}

} // namespace

// Returning true swallows the event. The screen-saver check comes first and sees every event type,
// so a wheel turn or a double click can also end the saver. After it, only key presses and mouse
// press, release and move go on, and only when aimed at a widget inside this window. A key that
// handleKey takes is swallowed without restarting auto-return; any other such input restarts the
// auto-return timer and passes on.
bool TWorkForm::filterInput(QObject* watched, QEvent* event) {
    if (mouseExitCloses(*event)) return true;
    const QEvent::Type type = event->type();
    const bool input = type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    if (!input) return false;
    const QWidget* widget = widgetReceiving(watched);
    if (!widget || widget->window() != this) return false;
    if (type == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event))) return true;
    restartAutoReturn();
    return false;
}

// False once shutdown has begun, so input arriving while closing does not ask for a second close.
bool TWorkForm::inputEndsScreenSaver() const {
    return publication_->runMode == RunMode::ScreenSaver && publication_->settings.mouseExit &&
           !publication_->shuttingDown();
}

// Key presses, button presses and releases, double clicks and wheel turns close at once. A move
// closes only when it leaves the 3x3 box centred on the first move seen: a first move at (100,
// 100) gives the box (99, 99) to (101, 101), so a later move to (102, 100) closes. Returning true
// swallows the event that closes.
bool TWorkForm::mouseExitCloses(const QEvent& event) {
    if (!inputEndsScreenSaver()) return false;
    PlayingPublication& publication = *publication_;
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        break;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<const QMouseEvent&>(event).globalPosition().toPoint();
        if (!publication.mouseExitBox) {
            publication.mouseExitBox = QRect(at - QPoint(1, 1), QSize(3, 3));
            return false;
        }
        if (publication.mouseExitBox->contains(at)) return false;
        break;
    }
    default:
        return false;
    }
    // Outside the event's delivery: closing runs the shut-down script.
    QTimer::singleShot(0, this, [this] { requestClose(ShutdownSource::Windows); });
    return true;
}

// Returning true takes the key. While this window is disabled every key is taken; while the
// publication loads none is.
bool TWorkForm::handleKey(QKeyEvent& key) {
    if (!isEnabled()) return true;
    if (publication_->phase() == PublicationPhase::Loading) return false;
    const PublicationSettings& settings = publication_->settings;
    TTLPageList& pages = publication_->pages();
    const int current = pages.PageIndex();
    // With no pages lastPage is -1; relativePageTarget gets these numbers as they are.
    const int lastPage = pages.count() - 1;
    switch (key.key()) {
    case Qt::Key_F1:
        if (settings.helpFile.empty()) return false;
        host_->helpKey();
        return true;
    case Qt::Key_Escape:
        // When focusedInputFails reports failure for the focused widget, Escape passes on
        // untouched and does not close.
        if (focusedInputFails(QApplication::focusWidget())) return false;
        if (settings.allowEscape || isScreenSaverMode(publication_->runMode)) {
            requestClose(ShutdownSource::Windows);
            return true;
        }
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (!settings.allowPageUpDown) return false;
        const bool homeOrEnd = key.key() == Qt::Key_Home || key.key() == Qt::Key_End;
        // Home and End stay with an edit field; Page Up and Page Down turn pages even from one.
        if (homeOrEnd && isEditField(QApplication::focusWidget())) return false;
        const RelativePage which = key.key() == Qt::Key_PageUp     ? RelativePage::Previous
                                   : key.key() == Qt::Key_PageDown ? RelativePage::Next
                                   : key.key() == Qt::Key_Home     ? RelativePage::First
                                                                   : RelativePage::Last;
        // The key is taken even when no target page comes back, so it never reaches the focused
        // widget.
        if (const std::optional<int> target = relativePageTarget(which, current, lastPage))
            postPageChange(*target);
        return true;
    }
    default:
        // Other keys are offered as hot keys only once the publication has objects.
        return publication_->objects() && offerHotKey(pages, hotKeyOf(key));
    }
}

// A counted lock: each disable adds one and each enable takes one off, and only the first disable
// (0 to 1) and the last enable (1 to 0) touch the widgets. An enable at count 0 is ignored.
// Disable, disable, enable leaves the count at 1 and the widgets disabled.
void TWorkForm::SetInputEnabled(bool enabled) {
    if (enabled) {
        if (inputLocks_ == 0 || --inputLocks_ > 0) return;
    } else if (inputLocks_++ > 0) {
        return;
    }
    publication_->pages().setEnabled(enabled);
    if (menus()) menus()->setInputEnabled(enabled);
    // Every other top-level window is switched too; this one keeps its own enabled state, its
    // pages and menus having been set above.
    for (QWidget* form : QApplication::topLevelWidgets())
        if (form != this) form->setEnabled(enabled);
}

} // namespace tomelet
