#pragma once

#include "windows/DialogForm.h"

#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tomelet {

// The text-entry dialog: a prompt, an edit field with the initial text, OK and Cancel.
// Enter presses OK, Escape Cancel.
class TInputBoxForm final : public DialogForm {
public:
    TInputBoxForm(const QFont& font, std::string_view title, std::string_view prompt,
                  std::string_view initialText, std::string_view cancelLabel,
                  std::string_view okLabel);

    QLabel* prompt() const { return prompt_; }
    QLineEdit* edit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLabel* prompt_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The edited text after OK; the empty text after Cancel, Escape or the close box, and where
// nobody can answer a dialog.
std::string ShowInputDialog(const QFont& font, std::string_view title, std::string_view prompt,
                            std::string_view initialText, std::string_view cancelLabel,
                            std::string_view okLabel);

} // namespace tomelet
