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
    if (finishing_ || closed_) return;
    finishing_ = true;
    closing = true;
    // Until its closing is handled the window still counts as open: a custom window's
    // N_OnClose finds the window and its objects.
    if (onClosing) onClosing(*this);
    closed_ = true;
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
