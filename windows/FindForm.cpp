/*
 * Lays out the find window by hand from the dialog font's metrics: the prompt on top, the search
 * field below it, and three equal buttons aligned right beneath the field. Clicks call the
 * onFindFirst and onFindNext callbacks that the owner sets, while close only hides the window.
 * Each change of text enables find-first when the field is not empty and disables find-next until
 * setMatched reports a match.
 */
#include "windows/FindForm.h"

#include "windows/DialogText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tomelet {
namespace {

constexpr int ButtonGap = 4;

} // namespace

FindForm::FindForm(const QFont& font, const FindFormTexts& texts)
    : DialogForm(font, dialogText(texts.title)), prompt_(new QLabel(this)),
      edit_(new QLineEdit(this)), findFirst_(new QPushButton(dialogText(texts.findFirst), this)),
      findNext_(new QPushButton(dialogText(texts.findNext), this)),
      close_(new QPushButton(dialogText(texts.close), this)) {
    // The reader goes on reading, and the search selects text in the publication.
    setModal(false);
    const QFontMetrics metrics(font);
    prompt_->setText(dialogText(texts.prompt));
    prompt_->setBuddy(edit_);
    const QSize promptSize = textSize(metrics, prompt_->text());
    prompt_->setGeometry(Margin, Margin, promptSize.width(), promptSize.height());

    int buttonWidth = 0;
    // All three buttons share the width of the widest label plus the padding.
    for (const QPushButton* button : {findFirst_, findNext_, close_})
        buttonWidth = std::max(buttonWidth, metrics.horizontalAdvance(button->text()));
    buttonWidth += ButtonPadding;
    const int buttonRow = 3 * buttonWidth + 2 * ButtonGap;
    const int clientWidth =
        std::max({MinimumEditWidth, promptSize.width(), buttonRow}) + 2 * Margin;
    edit_->setGeometry(Margin, Margin + promptSize.height() + EditGap, clientWidth - 2 * Margin,
                       edit_->sizeHint().height());

    const int buttonHeight = DialogForm::buttonHeight(metrics);
    // bottom() is the edit's last pixel row, so adding 1 gives its lower edge.
    const int buttonTop = edit_->geometry().bottom() + 1 + Margin;
    // Right-aligns the row, so any spare width goes to the left of the buttons.
    int left = clientWidth - Margin - buttonRow;
    for (QPushButton* button : {findFirst_, findNext_, close_}) {
        button->setGeometry(left, buttonTop, buttonWidth, buttonHeight);
        left += buttonWidth + ButtonGap;
    }
    findFirst_->setDefault(true);
    connect(edit_, &QLineEdit::textChanged, this, &FindForm::searchTextChanged);
    connect(findFirst_, &QPushButton::clicked, this, [this] {
        if (onFindFirst) onFindFirst();
    });
    connect(findNext_, &QPushButton::clicked, this, [this] {
        if (onFindNext) onFindNext();
    });
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    setClientSize(clientWidth, buttonTop + buttonHeight + Margin);
    // Sets the starting enabled state for the empty field.
    searchTextChanged();
}

void FindForm::setSearchText(const QString& text) {
    edit_->setText(text);
    searchTextChanged();
}

void FindForm::setMatched(bool matched) {
    findNext_->setEnabled(matched);
}

void FindForm::present() {
    // Showing brings the window to the front by itself.
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
    // Focus returns to the field on every present.
    edit_->setFocus();
}

void FindForm::searchTextChanged() {
    findFirst_->setEnabled(!edit_->text().isEmpty());
    setMatched(false);
}

} // namespace tomelet
