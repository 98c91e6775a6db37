#include "windows/TPopUpPalette.h"

#include "windows/DialogAnswering.h"
#include "windows/ScreenPlacement.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace tomelet {

TPopUpPalette::TPopUpPalette(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

TPopUpPalette::~TPopUpPalette() {
    qApp->removeEventFilter(this);
    if (loop_) loop_->quit();
}

PopUpResult TPopUpPalette::execute(QRect geometry, int displayTime) {
    if (isVisible()) {
        dismiss(PopUpResult::Cancelled);
        return result_;
    }
    QScreen* screen = QGuiApplication::screenAt(geometry.topLeft());
    if (!screen) screen = QGuiApplication::primaryScreen();
    setGeometry(keepInWorkArea(geometry, screen->availableGeometry()));
    result_ = PopUpResult::Open;
    if (displayTime == 0 && !dialogsCanBeAnswered()) {
        reportUnansweredDialog(QStringLiteral("Pop-up"), description(), "Escape");
        result_ = PopUpResult::Cancelled;
        return result_;
    }
    show();
    if (displayTime < 0) {
        QCoreApplication::processEvents();
        result_ = PopUpResult::Chosen;
        hide();
        return result_;
    }
    QEventLoop loop;
    loop_ = &loop;
    qApp->installEventFilter(this);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, this, [this] { dismiss(PopUpResult::Cancelled); });
    if (displayTime > 0) timer.start(displayTime);
    const QMetaObject::Connection deactivation = QObject::connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive && dialogsCanBeAnswered())
                dismiss(PopUpResult::Cancelled);
        });
    loop.exec();
    QObject::disconnect(deactivation);
    loop_ = nullptr;
    qApp->removeEventFilter(this);
    hide();
    return result_;
}

void TPopUpPalette::dismiss(PopUpResult result) {
    if (result_ != PopUpResult::Open) return;
    result_ = result;
    if (loop_) loop_->quit();
}

bool TPopUpPalette::isOwnWidget(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

bool TPopUpPalette::eventFilter(QObject* watched, QEvent* event) {
    if (result_ != PopUpResult::Open || isOwnWidget(watched) || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        dismiss(PopUpResult::Cancelled);
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::MouseMove:
        if (onOutsideMove)
            onOutsideMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            dismiss(PopUpResult::Cancelled);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            dismiss(PopUpResult::Chosen);
            return true;
        case Qt::Key_Pause:
            return false;
        default:
            keyPressEvent(key);
            return true;
        }
    }
    default:
        return false;
    }
}

void TPopUpPalette::mousePressEvent(QMouseEvent*) {
    dismiss(PopUpResult::Chosen);
}

void TPopUpPalette::keyPressEvent(QKeyEvent* event) {
    dismiss(event->key() == Qt::Key_Escape ? PopUpResult::Cancelled : PopUpResult::Chosen);
}

} // namespace tomelet
