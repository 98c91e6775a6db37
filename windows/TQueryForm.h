#pragma once

#include "windows/DialogForm.h"

#include <QImage>
#include <QRect>
#include <string_view>

class QLabel;
class QPushButton;

namespace tomelet {

struct DialogPublication;

// The one dialog for alerts, questions, confirmations and error reports: a picture, a
// message, and a row of buttons built from a list of labels separated by "|".
class TQueryForm final : public DialogForm {
public:
    // At most this many labels become buttons.
    static constexpr int MaximumButtons = 50;

    // A null `picture` gives the built-in alert picture for at most one label, the built-in
    // question picture for more.
    TQueryForm(const QFont& font, std::string_view title, std::string_view message,
               std::string_view buttons, const QImage& picture);

    // The 1-based position of the button that closed the dialog; 0 for Escape or the close box.
    int chosenButton() const { return chosenButton_; }
    const QRect& pictureArea() const { return pictureArea_; }
    QLabel* messageLabel() const { return message_; }
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QRect pictureArea_;
    QLabel* message_;
    std::vector<QPushButton*> buttons_;
    int chosenButton_ = 0;
};

// Shows the query dialog modally and returns its chosenButton(). Where nobody can answer a
// dialog it is reported on standard error and answered with 0.
int ShowQueryDialog(const QFont& font, std::string_view title, std::string_view message,
                    std::string_view buttons, const QImage& picture = {});
// The same with the publication's dialog font and the picture `pictureFile` names (empty, or
// one that cannot be read: the built-in picture).
int ShowQueryDialog(const DialogPublication& publication, std::string_view title,
                    std::string_view message, std::string_view buttons,
                    std::string_view pictureFile);

} // namespace tomelet
