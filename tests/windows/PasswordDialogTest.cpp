/*
 * Tests the password dialog against a publication made of default settings and the standard
 * localised texts. A match in any letter case is accepted. A wrong entry shows one alert and is
 * rejected with no second try. Escape, or a display nobody answers, counts as cancelled. The
 * form's OK button, masked echo and banded layout are also checked.
 */
#include "package/PublicationModel.h"
#include "package/imagecache/ImageCache.h"
#include "tests/windows/ModalDialogDriver.h"
#include "windows/TPasswordEntryForm.h"
#include "windows/TQueryForm.h"

#include <QLineEdit>
#include <QPushButton>

namespace tomelet {
namespace {

class PasswordDialogTest : public ::testing::Test {
protected:
    testing::AnsweredDialogs dialogs_;

    // Only the six texts that the password dialog and its alert use are filled in, each with its
    // standard wording.
    PasswordDialogTest() {
        for (const LocalisedText id : {LocalisedText::Ok, LocalisedText::Cancel,
                                       LocalisedText::PasswordTitle, LocalisedText::PasswordMessage,
                                       LocalisedText::PasswordPrompt, LocalisedText::PasswordError})
            texts_[static_cast<std::size_t>(id)] = standardLocalisedText(id);
    }

    PasswordResult ask(std::function<void(QWidget&)> answer) {
        testing::whenDialogOpens(std::move(answer));
        return ShowPasswordDialog(publication(), "Secret");
    }

    DialogPublication publication() { return {settings_, texts_, ImageCache::instance(), nullptr}; }

    PublicationSettings settings_;
    LocalisedTextTable texts_;
};

TEST_F(PasswordDialogTest, AcceptsThePasswordInAnyLetterCase) {
    EXPECT_EQ(ask([](QWidget& dialog) {
                  testing::typeText(dialog, "sECRET");
                  testing::pressKey(dialog, Qt::Key_Return);
              }),
              PasswordResult::Accepted);
}

// Counts the query dialogs that show while it lives.
class ShownAlerts final : public QObject {
public:
    ShownAlerts() { qApp->installEventFilter(this); }
    ~ShownAlerts() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the application, the filter sees the Show events of every object but counts
        // only those of query forms. It never consumes an event.
        if (event->type() == QEvent::Show && dynamic_cast<TQueryForm*>(watched)) ++count;
        return false;
    }
};

TEST_F(PasswordDialogTest, AWrongPasswordShowsOneAlertAndIsRejected) {
    ShownAlerts alerts;
    QString alertTitle;
    const PasswordResult result = ask([&](QWidget& dialog) {
        // This is scheduled before OK is clicked, because the alert opens modally inside that
        // click. Passing the password dialog makes the timer wait for a different modal widget.
        testing::whenDialogOpens(
            [&](QWidget& alert) {
                alertTitle = alert.windowTitle();
                testing::clickButton(alert, "OK");
            },
            &dialog);
        testing::typeText(dialog, "wrong");
        testing::clickButton(dialog, "OK");
    });
    EXPECT_EQ(result, PasswordResult::Rejected);
    EXPECT_EQ(alerts.count, 1) << "no second attempt, no second alert";
    EXPECT_EQ(alertTitle, "Password required");
}

TEST_F(PasswordDialogTest, OkWaitsForACharacterAndEscapeCancels) {
    TPasswordEntryForm form(publication(), "Secret");
    // OK stays disabled until the edit holds at least one character, and it is disabled again when
    // the edit is emptied.
    EXPECT_FALSE(form.okButton()->isEnabled());
    EXPECT_EQ(form.edit()->echoMode(), QLineEdit::Password);
    form.edit()->setText("x");
    EXPECT_TRUE(form.okButton()->isEnabled());
    form.edit()->clear();
    EXPECT_FALSE(form.okButton()->isEnabled());

    EXPECT_EQ(ask([](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); }),
              PasswordResult::Cancelled);
}

TEST_F(PasswordDialogTest, BandsOfPictureEntryAndButtonsMakeTheHeight) {
    TPasswordEntryForm form(publication(), "Secret");
    const QFontMetrics metrics(form.font());
    // Both buttons take the width of the wider caption plus 16 and are 25 high, placed 4 pixels
    // either side of the centre.
    const int buttonWidth =
        std::max(metrics.horizontalAdvance("OK"), metrics.horizontalAdvance("Cancel")) + 16;
    EXPECT_EQ(form.okButton()->geometry(),
              QRect(form.width() / 2 - buttonWidth - 4, form.okButton()->y(), buttonWidth, 25));
    EXPECT_EQ(form.cancelButton()->x(), form.width() / 2 + 4);
    EXPECT_GT(form.okButton()->y(), form.edit()->geometry().bottom());
    // The height adds up the picture area, the edit and the button row, plus the constants 36, 24
    // and 24.
    EXPECT_EQ(form.height(), form.pictureArea().height() + form.edit()->height() + 36 +
                                 form.okButton()->height() + 24 + 24);
}

TEST_F(PasswordDialogTest, NobodyToAnswerCountsAsCancelled) {
    // With test answering off, nobody answers and ShowPasswordDialog reports Cancelled. Answering
    // is switched back on before the check, so the rest of the test runs as the fixture set it up.
    setDialogsAnsweredByTest(false);
    const PasswordResult result = ShowPasswordDialog(publication(), "Secret");
    setDialogsAnsweredByTest(true);
    EXPECT_EQ(result, PasswordResult::Cancelled);
}

} // namespace
} // namespace tomelet
