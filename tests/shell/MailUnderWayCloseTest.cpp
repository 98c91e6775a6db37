#include "messages/Messages.h"
#include "tests/services/internet/LoopbackServer.h"
#include "tests/support/ScriptedWindowFixture.h"
#include "tests/windows/ModalDialogDriver.h"

#include <QLabel>
#include <QTimer>

namespace tomelet {
namespace {

// Translated buttons show that the question takes the publication's own texts.
const std::string publication = "TITLE=Mailer\nSCREENWIDTH=120\nSCREENHEIGHT=80\n"
                                "L_YES=Ja\nL_NO=Nein\nL_OK=OK\nNEWPAGE=One\n";

struct Question {
    QString title;
    QString message;
};

// Closing the publication window while SendMail waits for a server that reads slowly.
class MailUnderWayCloseTest : public testing::ScriptedWindowFixture {
protected:
    void SetUp() override {
        createScriptedWindow(publication);
        showAndStart();
        variables_.SetVariable("[MailServer]", "127.0.0.1");
        variables_.SetVariable("[MailPort]", std::to_string(sink_.port()));
    }

    // Sends a mail with an attachment of `size` bytes and asks the window to close as soon as
    // the mail is under way; `button` answers the question that comes. SendMail's [LastError].
    std::string closeWhileSending(std::size_t size, const QString& button, Question& asked) {
        const std::string attachment = (folder_ / "report.bin").string();
        testing::writeFile(attachment, std::string(size, 'r'));
        QTimer::singleShot(0, window_.get(), [this, button, &asked] {
            testing::whenDialogOpens([button, &asked](QWidget& dialog) {
                asked.title = dialog.windowTitle();
                for (const QLabel* label : dialog.findChildren<QLabel*>())
                    if (!label->text().isEmpty()) asked.message = label->text();
                testing::clickButton(dialog, button);
            });
            window_->close();
        });
        run("SendMail \"anna@a.test\" \"eve@sender.test\" \"Report\" \"Attached.\" \"" +
            attachment + "\" \"HideProgress\"");
        return variable("LastError");
    }

    testing::AnsweredDialogs dialogs_;
    testing::TemporaryFolder record_;
    testing::LoopbackServer sink_{{"smtp", "--record", record_.path().string(), "--slow-data"}};
};

TEST_F(MailUnderWayCloseTest, TheFirstButtonKeepsThePublicationOpenAndTheMailGoesOut) {
    Question asked;
    EXPECT_EQ(closeWhileSending(16 << 10, "Ja", asked), "");
    EXPECT_EQ(asked.title, "Mailer");
    EXPECT_EQ(asked.message.toStdString(), GetMessageText(MessageId::CancelSendingMailQuestion));
    EXPECT_FALSE(closed_);
    EXPECT_TRUE(window_->isVisible());
    const std::string received = testing::readFile(record_ / "message.eml");
    EXPECT_NE(received.find("Subject: Report"), std::string::npos) << received.substr(0, 400);
}

TEST_F(MailUnderWayCloseTest, TheSecondButtonClosesAndCancelsTheMail) {
    Question asked;
    // Far more than the server reads before the answer: a mail that went on would finish
    // long after the close, with no error.
    EXPECT_EQ(closeWhileSending(256 << 10, "Nein", asked),
              GetMessageText(MessageId::SendMailCanceled));
    EXPECT_EQ(asked.message.toStdString(), GetMessageText(MessageId::CancelSendingMailQuestion));
    EXPECT_TRUE(closed_);
    EXPECT_FALSE(window_->isVisible());
}

} // namespace
} // namespace tomelet
