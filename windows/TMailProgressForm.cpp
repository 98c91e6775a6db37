#include "windows/TMailProgressForm.h"

#include "services/internet/ByteCountText.h"
#include "windows/DialogText.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tomelet {
namespace {

constexpr int BarGap = 8;

} // namespace

TMailProgressForm::TMailProgressForm(const QFont& font, const TransferProgressTexts& texts)
    : DialogForm(font, dialogText(texts.caption)), message_(new QLabel(this)),
      bar_(new QProgressBar(this)), byteCount_(new QLabel(this)),
      cancel_(new QPushButton(dialogText(texts.cancelButton), this)) {
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QFont messageFont = font;
    // The old default dialog face looked too thin without it.
    if (font.family() == "MS Sans Serif") messageFont.setBold(true);
    message_->setFont(messageFont);
    message_->setTextFormat(Qt::PlainText);
    const QString messageText = dialogText(texts.message);
    message_->setText(messageText);
    const QSize messageSize = textSize(QFontMetrics(messageFont), messageText);
    message_->setGeometry(Margin, Margin, messageSize.width(), messageSize.height());

    const int clientWidth =
        std::max(MinimumEditWidth + 2 * Margin, messageSize.width() + 2 * Margin);
    const QFontMetrics metrics(font);
    const int barTop = Margin + messageSize.height() + BarGap;
    const int barHeight = std::max(16, metrics.height());
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setGeometry(Margin, barTop, clientWidth - 2 * Margin, barHeight);
    byteCount_->setGeometry(bar_->geometry());
    byteCount_->setAlignment(Qt::AlignCenter);
    byteCount_->hide();

    const int buttonWidth = metrics.horizontalAdvance(cancel_->text()) + ButtonPadding;
    const int buttonHeight = DialogForm::buttonHeight(metrics);
    const int buttonTop = barTop + barHeight + Margin;
    cancel_->setGeometry((clientWidth - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    setClientSize(clientWidth, buttonTop + buttonHeight + Margin);
}

void TMailProgressForm::showProgress(std::int64_t progress) {
    if (progress >= 0) {
        byteCount_->hide();
        bar_->show();
        bar_->setValue(int(std::min<std::int64_t>(progress, 100)));
        return;
    }
    bar_->hide();
    byteCount_->setText(QString::fromStdString(byteCountText(-progress)));
    byteCount_->show();
}

void TMailProgressForm::closeEvent(QCloseEvent* event) {
    cancelled_ = true;
    event->ignore();
}

void TMailProgressForm::reject() {
    cancelled_ = true;
}

TransferProgressWindow::TransferProgressWindow(const QFont& font,
                                               const TransferProgressTexts& texts)
    : form_(new TMailProgressForm(font, texts)) {
    form_->show();
}

TransferProgressWindow::~TransferProgressWindow() {
    delete form_.data();
}

void TransferProgressWindow::showProgress(std::int64_t progress) {
    if (form_) form_->showProgress(progress);
}

bool TransferProgressWindow::cancelled() const {
    return !form_ || form_->cancelled();
}

} // namespace tomelet
