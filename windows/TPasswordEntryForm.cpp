#include "windows/TPasswordEntryForm.h"

#include "package/PublicationModel.h"
#include "platform/CodePage.h"
#include "windows/BuiltInPictures.h"
#include "windows/DialogAnswering.h"
#include "windows/DialogText.h"
#include "windows/TQueryForm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace tomelet {
namespace {

constexpr int MessageGap = 8;
constexpr int PromptGap = 4;
constexpr int EditWidth = 150;
constexpr int ButtonGap = 4;
constexpr int PasswordBandExtra = 36;
constexpr int ButtonBandExtra = 24;

// A label's text as it shows: its "&" marks the mnemonic and takes no room.
QString shownText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("&&"), QLatin1String("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return shown;
}

} // namespace

TPasswordEntryForm::TPasswordEntryForm(const DialogPublication& publication,
                                       std::string storedPassword)
    : DialogForm(publication.font(), dialogText(publication.text(LocalisedText::PasswordTitle))),
      publication_(publication), storedPassword_(std::move(storedPassword)),
      padlock_(builtInPicture(BuiltInPicture::Padlock)), edit_(new QLineEdit(this)),
      ok_(new QPushButton(dialogText(publication.text(LocalisedText::Ok)), this)),
      cancel_(new QPushButton(dialogText(publication.text(LocalisedText::Cancel)), this)) {
    const QFontMetrics metrics(font());
    auto* message = new QLabel(this);
    const QString messageText = dialogText(publication.text(LocalisedText::PasswordMessage));
    message->setTextFormat(Qt::PlainText);
    message->setText(messageText);
    const QSize messageSize = textSize(metrics, messageText);
    auto* prompt = new QLabel(dialogText(publication.text(LocalisedText::PasswordPrompt)), this);
    prompt->setBuddy(edit_);
    const QSize promptSize = textSize(metrics, shownText(prompt->text()));
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    const int editHeight = edit_->sizeHint().height();

    const int buttonWidth = std::max(metrics.horizontalAdvance(ok_->text()),
                                     metrics.horizontalAdvance(cancel_->text())) +
                            ButtonPadding;
    const int buttonHeight = DialogForm::buttonHeight(metrics);
    pictureArea_ = QRect(Margin, Margin, padlock_.width(), padlock_.height());
    if (messageSize.height() > pictureArea_.height()) pictureArea_.setHeight(messageSize.height());
    const int passwordBand = editHeight + PasswordBandExtra;
    const int buttonBand = buttonHeight + ButtonBandExtra;
    const int entryWidth = promptSize.width() + EditWidth + PromptGap;
    const int clientWidth =
        std::max({pictureArea_.width() + messageSize.width() + 2 * Margin + MessageGap,
                  entryWidth + 2 * Margin, 2 * buttonWidth + 2 * Margin});
    const int clientHeight = pictureArea_.height() + passwordBand + buttonBand + 2 * Margin;

    message->setGeometry(pictureArea_.right() + 1 + MessageGap, Margin, messageSize.width(),
                         messageSize.height());
    const int bandTop = Margin + pictureArea_.height();
    const int editTop = bandTop + (passwordBand - editHeight) / 2;
    const int entryLeft = clientWidth / 2 - entryWidth / 2;
    prompt->setGeometry(entryLeft, editTop + (editHeight - promptSize.height()) / 2,
                        promptSize.width(), promptSize.height());
    edit_->setGeometry(entryLeft + promptSize.width() + PromptGap, editTop, EditWidth, editHeight);
    separatorTop_ = bandTop + passwordBand;
    const int buttonTop = separatorTop_ + (buttonBand - buttonHeight) / 2;
    ok_->setGeometry(clientWidth / 2 - buttonWidth - ButtonGap, buttonTop, buttonWidth,
                     buttonHeight);
    cancel_->setGeometry(clientWidth / 2 + ButtonGap, buttonTop, buttonWidth, buttonHeight);

    ok_->setDefault(true);
    ok_->setEnabled(false);
    connect(edit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { ok_->setEnabled(!text.isEmpty()); });
    connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    setClientSize(clientWidth, clientHeight);
    edit_->setFocus();
}

void TPasswordEntryForm::confirm() {
    if (equalsIgnoreCase(publicationText(edit_->text()), storedPassword_)) {
        result_ = PasswordResult::Accepted;
    } else {
        ShowQueryDialog(publication_, publication_.text(LocalisedText::PasswordTitle),
                        publication_.text(LocalisedText::PasswordError),
                        publication_.text(LocalisedText::Ok), publication_.settings.alertBoxImage);
        result_ = PasswordResult::Rejected;
    }
    accept();
}

void TPasswordEntryForm::paintEvent(QPaintEvent* event) {
    DialogForm::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(pictureArea_.left(),
                      pictureArea_.top() + (pictureArea_.height() - padlock_.height()) / 2,
                      padlock_);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(Margin, separatorTop_, width() - Margin - 1, separatorTop_);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(Margin, separatorTop_ + 1, width() - Margin - 1, separatorTop_ + 1);
}

PasswordResult ShowPasswordDialog(const DialogPublication& publication,
                                  std::string_view storedPassword) {
    if (!dialogsCanBeAnswered()) {
        reportUnansweredDialog(dialogText(publication.text(LocalisedText::PasswordTitle)),
                               dialogText(publication.text(LocalisedText::PasswordMessage)),
                               "cancelled");
        return PasswordResult::Cancelled;
    }
    QPointer<TPasswordEntryForm> form =
        new TPasswordEntryForm(publication, std::string(storedPassword));
    form->exec();
    const PasswordResult result = form ? form->result() : PasswordResult::Cancelled;
    delete form;
    return result;
}

} // namespace tomelet
