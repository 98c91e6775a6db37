/*
 * Builds, lays out and runs a modal query dialog from a title, a message, a button list and an
 * optional picture. The constructor computes the whole layout once. The picture box sits at a
 * fixed corner with the message to its right, and the two are centred vertically against each
 * other. The message wraps when it is too wide for the primary screen, a button row goes below,
 * and the narrower of message and row is centred in the wider. Each button stores its position in
 * chosenButton_ and accepts, and ShowQueryDialog reads that value after exec returns.
 */
#include "windows/TQueryForm.h"

#include "windows/BuiltInPictures.h"
#include "windows/DialogAnswering.h"
#include "windows/DialogPublication.h"
#include "windows/DialogText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <climits>

namespace tomelet {
namespace {

constexpr int PictureLeft = 12;
constexpr int PictureTop = 16;
constexpr int BuiltInSide = 32;
constexpr int MessageGap = 8;
constexpr int MessageTop = 14;
constexpr int ButtonGap = 8;
constexpr int ButtonRowTop = 24;
constexpr int ButtonRowExtra = 40;
constexpr int BottomWithoutButtons = 16;
constexpr int MinimumButtonWidth = 45;

// Labels of the button list; an empty list makes no button.
QStringList buttonLabels(std::string_view buttons) {
    if (buttons.empty()) return {};
    QStringList labels = dialogText(buttons).split(QLatin1Char('\n'));
    if (labels.size() > TQueryForm::MaximumButtons) labels.resize(TQueryForm::MaximumButtons);
    return labels;
}

// An empty list still counts as one (empty) label when the picture is chosen.
bool asksQuestion(std::string_view buttons) {
    return buttons.find('|') != std::string_view::npos;
}

int screenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the width is so large that the wrap test never fires; half of INT_MAX
    // leaves room for the additions made to it without overflow.
    return screen ? screen->geometry().width() : INT_MAX / 2;
}

} // namespace

TQueryForm::TQueryForm(const QFont& font, std::string_view title, std::string_view message,
                       std::string_view buttons, const QImage& picture)
    : DialogForm(font, dialogText(title)),
      picture_(picture.isNull() ? builtInPicture(asksQuestion(buttons) ? BuiltInPicture::Ask
                                                                       : BuiltInPicture::Alert)
                                : picture),
      message_(new QLabel(this)) {
    const QFontMetrics metrics(font);
    const QStringList labels = buttonLabels(buttons);
    const int buttonHeight = DialogForm::buttonHeight(metrics);
    int buttonWidth = MinimumButtonWidth;
    for (const QString& label : labels)
        buttonWidth = std::max(buttonWidth, metrics.horizontalAdvance(label) + ButtonPadding);

    // The box starts at the built-in side; a supplied picture changes only its size, keeping the
    // corner at (12, 16).
    pictureArea_ = QRect(PictureLeft, PictureTop, BuiltInSide, BuiltInSide);
    if (!picture.isNull()) pictureArea_.setSize(picture.size());

    // The message shows "&" as it is: a plain label without a buddy has no mnemonic.
    const QString text = dialogText(message);
    message_->setTextFormat(Qt::PlainText);
    message_->setText(text);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QSize shown = textSize(metrics, text);
    QRect label(pictureArea_.right() + 1 + MessageGap, MessageTop, shown.width(), shown.height());

    // Whichever is shorter is centred on the other. Example: a 16-high message beside a 32-high
    // picture gets top 16 + 16 - 8 = 24; a 60-high message moves the picture to 16 + 30 - 16 = 30.
    if (label.height() < pictureArea_.height())
        label.moveTop(pictureArea_.top() + pictureArea_.height() / 2 - label.height() / 2);
    else
        pictureArea_.moveTop(PictureTop + label.height() / 2 - pictureArea_.height() / 2);

    // The frame is the window's width beyond its client width, so `available` is the widest client
    // area that still fits on the screen.
    const int frame = frameGeometry().width() - width();
    const int available = screenWidth() - frame;
    // When the message would pass the right margin, it wraps to end Margin before `available`, and
    // its height is measured again with word wrap at that width.
    if (label.left() + label.width() + Margin > available) {
        message_->setWordWrap(true);
        label.setWidth(available - label.left() - Margin);
        label.setHeight(metrics
                            .boundingRect(QRect(0, 0, label.width(), INT_MAX / 2),
                                          Qt::TextWordWrap | Qt::TextExpandTabs, text)
                            .height());
    }

    // `bottom` is the lower edge of the picture or the message, whichever is lower; the button row
    // starts ButtonRowTop below it.
    const int bottom =
        std::max(pictureArea_.top() + pictureArea_.height(), label.top() + label.height());
    const int count = static_cast<int>(labels.size());
    int clientHeight = bottom + BottomWithoutButtons;
    int rowWidth = 0;
    for (int index = 0; index < count; ++index) {
        auto* button = new QPushButton(labels[index], this);
        button->setGeometry(Margin + index * (buttonWidth + ButtonGap), bottom + ButtonRowTop,
                            buttonWidth, buttonHeight);
        // The position is captured by value as index + 1, so the first button reports 1 and 0
        // stays free for a dialog closed without a button.
        connect(button, &QPushButton::clicked, this, [this, position = index + 1] {
            chosenButton_ = position;
            accept();
        });
        buttons_.push_back(button);
    }
    // Without buttons the height stays bottom + 16 and rowWidth stays 0, so the message alone
    // decides the width.
    if (count > 0) {
        clientHeight = bottom + buttonHeight + ButtonRowExtra;
        rowWidth = Margin + count * (buttonWidth + ButtonGap) + Margin;
    }

    const int messageRight = label.left() + label.width() + Margin;
    const int clientWidth = std::max(rowWidth, messageRight);
    // Example: message right edge 200 and row width 300 give clientWidth 300 and a shift of 50 for
    // both picture and message; in the other case the row is the narrower part and each button
    // moves by half the difference.
    if (messageRight < clientWidth) {
        const int shift = (clientWidth - messageRight) / 2;
        pictureArea_.translate(shift, 0);
        label.translate(shift, 0);
    } else if (count > 0 && rowWidth < clientWidth) {
        for (QPushButton* button : buttons_)
            button->move(button->x() + clientWidth / 2 - rowWidth / 2, button->y());
    }
    message_->setGeometry(label);
    setClientSize(clientWidth, clientHeight);
    // Keyboard focus starts on the first button.
    if (!buttons_.empty()) buttons_.front()->setFocus();
}

void TQueryForm::paintEvent(QPaintEvent* event) {
    DialogForm::paintEvent(event);
    QPainter painter(this);
    // Painted after the base class so the picture lies above the form's background.
    painter.drawImage(pictureArea_.topLeft(), picture_);
}

int ShowQueryDialog(const QFont& font, std::string_view title, std::string_view message,
                    std::string_view buttons, const QImage& picture) {
    // Where no one can answer, the dialog is never built and the result is 0, the same as Escape.
    if (!dialogsCanBeAnswered()) {
        reportUnansweredDialog(dialogText(title), dialogText(message), "no button");
        return 0;
    }
    // The QPointer becomes null if the form is destroyed during exec's nested loop; then 0 is
    // returned and the delete does nothing.
    QPointer<TQueryForm> form = new TQueryForm(font, title, message, buttons, picture);
    form->exec();
    const int chosen = form ? form->chosenButton() : 0;
    delete form;
    return chosen;
}

int ShowQueryDialog(const DialogPublication& publication, std::string_view title,
                    std::string_view message, std::string_view buttons,
                    std::string_view pictureFile) {
    return ShowQueryDialog(publication.font(), title, message, buttons,
                           publication.picture(pictureFile));
}

} // namespace tomelet
