#pragma once

#include "services/internet/TransferProgressView.h"
#include "windows/DialogForm.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tomelet {

// The small window that shows a download or a mail going out: a message, a bar (or the
// bytes received when the length is unknown) and Cancel. It stays on top without being
// modal; Cancel, Escape and the close box only mark it cancelled, the transfer closes it.
class TMailProgressForm final : public DialogForm {
public:
    TMailProgressForm(const QFont& font, const TransferProgressTexts& texts);

    void showProgress(std::int64_t progress);
    bool cancelled() const { return cancelled_; }

    QLabel* message() const { return message_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* byteCount() const { return byteCount_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QLabel* message_;
    QProgressBar* bar_;
    QLabel* byteCount_;
    QPushButton* cancel_;
    bool cancelled_ = false;
};

// The form as the transfer commands use it: shown when made, closed when it goes.
class TransferProgressWindow final : public TransferProgressView {
public:
    TransferProgressWindow(const QFont& font, const TransferProgressTexts& texts);
    ~TransferProgressWindow() override;
    TransferProgressWindow(const TransferProgressWindow&) = delete;
    TransferProgressWindow& operator=(const TransferProgressWindow&) = delete;

    void showProgress(std::int64_t progress) override;
    bool cancelled() const override;

private:
    QPointer<TMailProgressForm> form_;
};

} // namespace tomelet
