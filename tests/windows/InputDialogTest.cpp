/*
 * Tests the text input dialog and its layout. ShowInputDialog returns the edited text only when OK
 * or Enter confirms it, and an empty string on Escape or Cancel. TInputBoxForm places its prompt,
 * its edit and two centred buttons from the font's text widths, with 12-pixel margins.
 */
#include "tests/windows/ModalDialogDriver.h"
#include "windows/TInputBoxForm.h"

#include <QLabel>
#include <QPushButton>

namespace tomelet {
namespace {

class InputDialogTest : public ::testing::Test {
protected:
    testing::AnsweredDialogs dialogs_;

    InputDialogTest() {
        font_.setPixelSize(12);
        font_.setBold(true);
    }
    std::string show(std::string_view initial) {
        return ShowInputDialog(font_, "Name", "Your name:", initial, "Cancel", "OK");
    }

    QFont font_{QStringLiteral("Arial")};
};

TEST_F(InputDialogTest, ReturnsTheEditedTextOnlyWhenConfirmed) {
    struct Case {
        const char* what;
        const char* initial;
        std::function<void(QWidget&)> answer;
        const char* expected;
    };
    // Each case answers the dialog in a different way; an untouched initial text still comes back
    // when OK is clicked.
    const Case cases[] = {
        {"typed and OK clicked", "",
         [](QWidget& dialog) {
             testing::typeText(dialog, "Ann Smith");
             testing::clickButton(dialog, "OK");
         },
         "Ann Smith"},
        {"typed and Enter", "",
         [](QWidget& dialog) {
             testing::typeText(dialog, "Bob");
             testing::pressKey(dialog, Qt::Key_Return);
         },
         "Bob"},
        {"Escape", "before", [](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); },
         ""},
        {"Cancel clicked", "before",
         [](QWidget& dialog) { testing::clickButton(dialog, "Cancel"); }, ""},
        {"initial text kept with OK", "before",
         [](QWidget& dialog) { testing::clickButton(dialog, "OK"); }, "before"},
    };
    for (const Case& test : cases) {
        testing::whenDialogOpens(test.answer);
        EXPECT_EQ(show(test.initial), test.expected) << test.what;
    }
}

TEST_F(InputDialogTest, LaysThePromptEditAndButtonsOutByTheirTexts) {
    TInputBoxForm narrow(font_, "Name", "Name:", "", "Cancel", "OK");
    // A short prompt gives a width of 269 plus the two 12-pixel margins that also frame the edit
    // below.
    EXPECT_EQ(narrow.width(), 269 + 24);
    EXPECT_EQ(narrow.prompt()->pos(), QPoint(12, 12));
    const QRect edit = narrow.edit()->geometry();
    EXPECT_EQ(edit.left(), 12);
    EXPECT_EQ(edit.width(), narrow.width() - 24);
    EXPECT_EQ(edit.top(), narrow.prompt()->geometry().bottom() + 1 + 8);
    const QFontMetrics metrics(font_);
    // Both buttons are as wide as the caption "Cancel" plus 16 and 25 high. They sit 4 pixels
    // either side of the centre line, 12 pixels below the edit.
    const int buttonWidth = metrics.horizontalAdvance("Cancel") + 16;
    EXPECT_EQ(narrow.okButton()->geometry(),
              QRect(narrow.width() / 2 - buttonWidth - 4, edit.bottom() + 1 + 12, buttonWidth, 25));
    EXPECT_EQ(narrow.cancelButton()->x(), narrow.width() / 2 + 4);
    EXPECT_EQ(narrow.height(), narrow.okButton()->geometry().bottom() + 1 + 12);

    // Eighty W's are wider than 269, so the width follows the prompt's advance plus the margins.
    const std::string longPrompt(80, 'W');
    TInputBoxForm wide(font_, "Name", longPrompt, "", "Cancel", "OK");
    EXPECT_EQ(wide.width(), metrics.horizontalAdvance(QString::fromStdString(longPrompt)) + 24);
}

} // namespace
} // namespace tomelet
