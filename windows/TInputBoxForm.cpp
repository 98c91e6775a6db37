#include "windows/TInputBoxForm.h"

#include "windows/DialogAnswering.h"
#include "windows/DialogText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tomelet {
namespace {

constexpr int ButtonGap = 4;

} // namespace

TInputBoxForm::TInputBoxForm(const QFont& font, std::string_view title, std::string_view prompt,
                             std::string_view initialText, std::string_view cancelLabel,
                             std::string_view okLabel)
    : DialogForm(font, dialogText(title)), prompt_(new QLabel(this)), edit_(new QLineEdit(this)),
      ok_(new QPushButton(dialogText(okLabel), this)),
      cancel_(new QPushButton(dialogText(cancelLabel), this)) {
    const QFontMetrics metrics(font);
    const QString promptText = dialogText(prompt);
    prompt_->setTextFormat(Qt::PlainText);
    prompt_->setText(promptText);
    const QSize promptSize = textSize(metrics, promptText);
    prompt_->setGeometry(Margin, Margin, promptSize.width(), promptSize.height());

    const int clientWidth =
        std::max(MinimumEditWidth + 2 * Margin, promptSize.width() + 2 * Margin);
    edit_->setText(editText(initialText));
    edit_->setGeometry(Margin, Margin + promptSize.height() + EditGap, clientWidth - 2 * Margin,
                       edit_->sizeHint().height());

    const int buttonWidth = std::max(metrics.horizontalAdvance(ok_->text()),
                                     metrics.horizontalAdvance(cancel_->text())) +
                            ButtonPadding;
    const int buttonHeight = DialogForm::buttonHeight(metrics);
    const int buttonTop = edit_->geometry().bottom() + 1 + Margin;
    ok_->setGeometry(clientWidth / 2 - buttonWidth - ButtonGap, buttonTop, buttonWidth,
                     buttonHeight);
    cancel_->setGeometry(clientWidth / 2 + ButtonGap, buttonTop, buttonWidth, buttonHeight);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setClientSize(clientWidth, buttonTop + buttonHeight + Margin);
    edit_->setFocus();
    edit_->selectAll();
}

std::string ShowInputDialog(const QFont& font, std::string_view title, std::string_view prompt,
                            std::string_view initialText, std::string_view cancelLabel,
                            std::string_view okLabel) {
    if (!dialogsCanBeAnswered()) {
        reportUnansweredDialog(dialogText(title), dialogText(prompt), "an empty text");
        return {};
    }
    QPointer<TInputBoxForm> form =
        new TInputBoxForm(font, title, prompt, initialText, cancelLabel, okLabel);
    const bool confirmed = form->exec() == QDialog::Accepted && form;
    std::string text = confirmed ? publicationText(form->edit()->text()) : std::string();
    delete form;
    return text;
}

} // namespace tomelet
