#pragma once

#include "windows/DialogForm.h"
#include "windows/DialogPublication.h"

#include <QImage>
#include <QRect>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tomelet {

// The answers of the password dialog; callers only test for accepted.
enum class PasswordResult { Accepted = 6, Rejected = 7, Cancelled = 2 };

// The dialog that asks for the publication's start or exit password: a padlock beside the
// message, the prompt with a masked edit field, OK and Cancel under a line. OK compares
// without letter case; a wrong password shows one alert and closes the dialog as rejected.
class TPasswordEntryForm final : public DialogForm {
public:
    TPasswordEntryForm(const DialogPublication& publication, std::string storedPassword);

    PasswordResult result() const { return result_; }
    const QRect& pictureArea() const { return pictureArea_; }
    QLineEdit* edit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void confirm();

    DialogPublication publication_;
    std::string storedPassword_;
    QImage padlock_;
    QRect pictureArea_;
    int separatorTop_ = 0;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
    PasswordResult result_ = PasswordResult::Cancelled;
};

// Asks for `storedPassword`. Where nobody can answer a dialog the reason goes to standard
// error and the answer is cancelled.
PasswordResult ShowPasswordDialog(const DialogPublication& publication,
                                  std::string_view storedPassword);

} // namespace tomelet
