/*
 * Tests the transfer progress form and its owner: TMailProgressForm is a non-modal, stay-on-top
 * window with a message, a progress bar, a byte count and a Cancel button, and
 * TransferProgressWindow creates and owns such a form. A non-negative progress value shows the bar
 * with that value, while a negative value hides the bar and shows its magnitude as a byte count.
 * The Cancel button, Escape and the close box each only set cancelled() and leave the form open;
 * the form disappears when its owner does.
 */
#include "tests/windows/ModalDialogDriver.h"
#include "windows/TMailProgressForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tomelet {
namespace {

class TransferProgressWindowTest : public ::testing::Test {
protected:
    // A fixed pixel size makes widths such as the 269-pixel bar come from a known font.
    TransferProgressWindowTest() { font_.setPixelSize(12); }

    testing::AnsweredDialogs dialogs_;
    QFont font_{QStringLiteral("Arial")};
};

TEST_F(TransferProgressWindowTest, ShowsTheBarOrTheBytesReceived) {
    TMailProgressForm form(font_, {"Demo", "Downloading: http://a.test/f.zip", "Cancel"});
    form.show();
    EXPECT_EQ(form.windowTitle(), "Demo");
    EXPECT_EQ(form.message()->text(), "Downloading: http://a.test/f.zip");
    EXPECT_FALSE(form.isModal());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    struct Case {
        std::int64_t progress;
        bool barShown;
        int barValue;
        QString bytes;
    };
    // Negative values hide the bar but leave its last value, 42, in place; the byte count shows
    // the magnitude with thousands commas, so -1234567 reads "1,234,567 bytes".
    const Case cases[] = {
        {0, true, 0, {}},
        {42, true, 42, {}},
        {-999, false, 42, "999 bytes"},
        {-1234567, false, 42, "1,234,567 bytes"},
        {100, true, 100, {}},
    };
    for (const Case& c : cases) {
        form.showProgress(c.progress);
        EXPECT_EQ(form.bar()->isVisible(), c.barShown) << c.progress;
        EXPECT_EQ(form.byteCount()->isVisible(), !c.barShown) << c.progress;
        EXPECT_EQ(form.bar()->value(), c.barValue) << c.progress;
        if (!c.barShown) {
            EXPECT_EQ(form.byteCount()->text(), c.bytes) << c.progress;
        }
    }
}

TEST_F(TransferProgressWindowTest, LaysOutTheMessageBarAndButtonByTheirTexts) {
    TMailProgressForm narrow(font_, {"Demo", "Sending Mail...", "Cancel"});
    // A short message leaves the bar at 269 pixels, and the window adds 12-pixel margins on each
    // side.
    EXPECT_EQ(narrow.width(), 269 + 24);
    EXPECT_EQ(narrow.bar()->geometry().left(), 12);
    EXPECT_EQ(narrow.bar()->width(), 269);
    // The bar starts 8 pixels below the message, the button 12 below the bar, and the window ends
    // 12 below the button.
    EXPECT_EQ(narrow.bar()->geometry().top(), narrow.message()->geometry().bottom() + 1 + 8);
    const QRect button = narrow.cancelButton()->geometry();
    EXPECT_EQ(button.top(), narrow.bar()->geometry().bottom() + 1 + 12);
    EXPECT_EQ(button.center().x(), narrow.width() / 2);
    EXPECT_EQ(narrow.height(), button.bottom() + 1 + 12);

    const std::string longUrl = "Downloading: http://a.test/" + std::string(120, 'x');
    // The long first line makes the message wider than 269 pixels, so the message sets the window
    // width; the "|" becomes a newline.
    TMailProgressForm wide(font_, {"Demo", longUrl + "|second line", "Cancel"});
    EXPECT_EQ(wide.width(), wide.message()->width() + 24);
    EXPECT_GT(wide.width(), 269 + 24);
    EXPECT_EQ(wide.message()->text(), QString::fromStdString(longUrl) + "\nsecond line");
}

TEST_F(TransferProgressWindowTest, CancelButtonEscapeAndCloseBoxOnlyMarkItCancelled) {
    const std::vector<std::pair<const char*, std::function<void(TMailProgressForm&)>>> ways = {
        {"button", [](TMailProgressForm& form) { form.cancelButton()->click(); }},
        {"escape", [](TMailProgressForm& form) { testing::pressKey(form, Qt::Key_Escape); }},
        {"close box",
         [](TMailProgressForm& form) {
             // Sent directly, as the close box would send it, so the form's close handling runs
             // without the window being closed from outside.
             QCloseEvent close;
             QCoreApplication::sendEvent(&form, &close);
         }},
    };
    for (const auto& [way, cancel] : ways) {
        // The window creates its form itself, so the test finds it among the top-level widgets.
        TransferProgressWindow window(font_, {"Demo", "Sending Mail...", "Cancel"});
        EXPECT_FALSE(window.cancelled()) << way;
        TMailProgressForm* form = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = dynamic_cast<TMailProgressForm*>(widget)) form = candidate;
        ASSERT_NE(form, nullptr) << way;
        EXPECT_TRUE(form->isVisible()) << way;
        cancel(*form);
        EXPECT_TRUE(window.cancelled()) << way;
        // Cancelling only records the request; closing the form is left to its owner.
        EXPECT_TRUE(form->isVisible()) << way;
    }
    // Each window is destroyed at the end of its loop pass, so no form may remain afterwards.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<TMailProgressForm*>(widget), nullptr) << "closed with its owner";
}

TEST_F(TransferProgressWindowTest, TheOldDefaultFaceShowsTheMessageBold) {
    // Only this face gets a bold message; the same text in Arial stays plain.
    QFont oldFace(QStringLiteral("MS Sans Serif"));
    TMailProgressForm old(oldFace, {"Demo", "Sending Mail...", "Cancel"});
    TMailProgressForm plain(font_, {"Demo", "Sending Mail...", "Cancel"});
    EXPECT_TRUE(old.message()->font().bold());
    EXPECT_FALSE(plain.message()->font().bold());
}

} // namespace
} // namespace tomelet
