#include "windows/TFloatingWindowForm.h"

#include <QCloseEvent>
#include <QEventLoop>

namespace tomelet {

TFloatingWindowForm::TFloatingWindowForm(QWidget* owner, FloatingKind kind, std::string name,
                                         int options)
    : QWidget(owner), kind_(kind), name_(std::move(name)), options_(options) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TFloatingWindowForm::~TFloatingWindowForm() {
    finish();
}

void TFloatingWindowForm::setContent(QWidget* content) {
    content_ = content;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void TFloatingWindowForm::setStayOnTop(bool onTop) {
    if (onTop == stayOnTop_ || !isWindow()) {
        stayOnTop_ = onTop && isWindow();
        return;
    }
    stayOnTop_ = onTop;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // New flags hide a window; it shows again where it was.
    if (wasVisible) show();
}

void TFloatingWindowForm::closeNow() {
    finish();
}

void TFloatingWindowForm::closeEvent(QCloseEvent* event) {
    event->accept();
    finish();
}

void TFloatingWindowForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
    if (onResized && !closed_) onResized(*this);
}

void TFloatingWindowForm::finish() {
    if (closed_) return;
    closed_ = true;
    closing = true;
    if (onClosing) onClosing(*this);
    onClosing = {};
    onResized = {};
    if (exclusiveLoop_) exclusiveLoop_->quit();
    exclusiveLoop_ = nullptr;
    hide();
    // A script of the window's own objects may be running: the window goes once the event
    // that closed it is over.
    deleteLater();
}

} // namespace tomelet
