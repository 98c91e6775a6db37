/*
 * Tests the query dialog and its form: ShowQueryDialog returns the 1-based position of the button
 * that answered, or 0 when the dialog is dismissed without a button, and TQueryForm lays out its
 * picture, message and button row by fixed margins that the tests check by number. Each test
 * registers an answer with testing::whenDialogOpens before calling ShowQueryDialog, which is then
 * expected to return with that answer. Tests that only check layout build a TQueryForm directly
 * and read its geometry. Pictures are compared by grabbing the form's picture area and painting
 * the expected image over the window colour.
 */
#include "tests/windows/ModalDialogDriver.h"
#include "windows/BuiltInPictures.h"
#include "windows/TQueryForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <string>

namespace tomelet {
namespace {

class QueryDialogTest : public ::testing::Test {
protected:
    testing::AnsweredDialogs dialogs_;

    // A fixed 12-pixel bold Arial makes every size the tests expect, such as 45x25 buttons for
    // short labels, come from a known font rather than the platform default.
    QFont font() const {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        return font;
    }

    // The picture the form draws, as it shows in its picture area.
    static QImage shownPicture(TQueryForm& form) {
        // Grabbing only pictureArea renders what the user sees there, including the window
        // background behind transparent pixels; converting to RGB32 drops alpha so the image
        // compares equal to onDialogBackground's result.
        return form.grab(form.pictureArea()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Builds the expected grab by drawing the picture at the origin over a fill of the form's
    // Window palette colour, so transparent parts of a built-in picture match what grab produces.
    static QImage onDialogBackground(const TQueryForm& form, const QImage& picture) {
        QImage image(picture.size(), QImage::Format_RGB32);
        image.fill(form.palette().color(QPalette::Window));
        QPainter painter(&image);
        painter.drawImage(0, 0, picture);
        return image;
    }
};

// Every case answers a dialog whose labels are Yes, No and &Cancel, so a button answers with 1, 2
// or 3 and a dismissal answers with 0.
TEST_F(QueryDialogTest, AnswersWithThePositionOfTheButtonOrZeroForEscapeAndTheCloseBox) {
    struct Case {
        const char* what;
        std::function<void(QWidget&)> answer;
        int expected;
    };
    const Case cases[] = {
        {"second button clicked", [](QWidget& dialog) { testing::clickButton(dialog, "No"); }, 2},
        {"Escape", [](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); }, 0},
        {"Enter on the first button, where focus starts",
         [](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Return); }, 1},
        {"close box", [](QWidget& dialog) { dialog.close(); }, 0},
        {"accelerator of the third",
         [](QWidget& dialog) {
             // Alt+C matches the "&" before C in "&Cancel", so the third button answers and the
             // result is 3.
             QTest::keyClick(&testing::keyTarget(dialog), Qt::Key_C, Qt::AltModifier);
         },
         3},
    };
    for (const Case& test : cases) {
        // Registered before ShowQueryDialog, so the answer is already waiting when the modal
        // dialog appears.
        testing::whenDialogOpens(test.answer);
        EXPECT_EQ(ShowQueryDialog(font(), "Question", "Save the order?", "Yes|No|&Cancel"),
                  test.expected)
            << test.what;
    }
}

TEST_F(QueryDialogTest, AnEmptyButtonListGivesNoButtonAndOnlyEscapeClosesIt) {
    TQueryForm form(font(), "Note", "Nothing to press", "", {});
    EXPECT_TRUE(form.buttons().empty());
    // With no buttons the height is the lower of the picture's and the message's bottom edges plus
    // a 16-pixel bottom margin; no row is kept for buttons.
    EXPECT_EQ(form.height(), std::max(form.pictureArea().bottom() + 1,
                                      form.messageLabel()->geometry().bottom() + 1) +
                                 16);
    testing::whenDialogOpens([](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(ShowQueryDialog(font(), "Note", "Nothing to press", ""), 0);
}

TEST_F(QueryDialogTest, SixtyLabelsGiveFiftyButtonsOfOneSizeInOneRow) {
    // Builds "1|2|...|60"; the form keeps only the first 50 labels.
    std::string labels = "1";
    for (int label = 2; label <= 60; ++label)
        labels += "|" + std::to_string(label);
    TQueryForm form(font(), "Many", "Pick one", labels, {});
    ASSERT_EQ(form.buttons().size(), 50u);
    const QRect first = form.buttons().front()->geometry();
    // Every button has the size of the widest label's button, 45x25 for these short numbers.
    EXPECT_EQ(first.size(), QSize(45, 25));
    EXPECT_EQ(form.buttons().back()->text(), "50");
    // Buttons step by 45 pixels of width plus an 8-pixel gap, so the 50th sits 49 steps, 2597
    // pixels, right of the first.
    EXPECT_EQ(form.buttons().back()->x() - first.x(), 49 * (45 + 8));
    // Twelve-pixel margins on each side around 50 steps, the last gap included: 12 + 2650 + 12 =
    // 2674.
    EXPECT_EQ(form.width(), 12 + 50 * (45 + 8) + 12);
}

TEST_F(QueryDialogTest, OneLabelShowsTheAlertPictureTwoTheQuestionPicture) {
    const QImage alert = builtInPicture(BuiltInPicture::Alert);
    const QImage ask = builtInPicture(BuiltInPicture::Ask);
    // Guards that the comparisons below can tell the two built-in pictures apart.
    ASSERT_NE(alert, ask);
    TQueryForm one(font(), "One", "Message", "OK", {});
    TQueryForm none(font(), "None", "Message", "", {});
    TQueryForm two(font(), "Two", "Message", "Yes|No", {});
    EXPECT_EQ(shownPicture(one), onDialogBackground(one, alert));
    // An empty label list shows the alert picture, just as a single label does.
    EXPECT_EQ(shownPicture(none), onDialogBackground(none, alert));
    EXPECT_EQ(shownPicture(two), onDialogBackground(two, ask));
}

TEST_F(QueryDialogTest, AGivenPictureSetsTheAreaAndTheMessageBalancesAgainstIt) {
    QImage picture(64, 80, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TQueryForm form(font(), "Picture", "Short", "OK", picture);
    EXPECT_EQ(form.pictureArea().size(), QSize(64, 80));
    // The message starts 8 pixels right of the picture's right edge.
    EXPECT_EQ(form.messageLabel()->x(), form.pictureArea().right() + 1 + 8);
    const QRect label = form.messageLabel()->geometry();
    // The label is centred on the picture: with a 16-pixel top margin and an 80-pixel picture the
    // centre is at 56, so a label of height h starts at 56 - h/2.
    EXPECT_EQ(label.top(), 16 + 80 / 2 - label.height() / 2);
    // The button row starts 24 pixels below the picture: 16 + 80 + 24 = 120.
    EXPECT_EQ(form.buttons().front()->y(), 16 + 80 + 24);
    EXPECT_EQ(shownPicture(form).pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(QueryDialogTest, AMessageWiderThanTheScreenWrapsInsideIt) {
    std::string message;
    // Four hundred repetitions make about 2000 characters, wider than a screen on one line.
    for (int word = 0; word < 400; ++word)
        message += "word ";
    TQueryForm form(font(), "Long", message, "OK", {});
    const int screen = QGuiApplication::primaryScreen()->geometry().width();
    const QLabel* label = form.messageLabel();
    EXPECT_TRUE(label->wordWrap());
    // The label stops 12 pixels short of the screen's right edge and the form is exactly as wide
    // as the screen.
    EXPECT_EQ(label->x() + label->width() + 12, screen);
    EXPECT_EQ(form.width(), screen);
    // More than three lines of height shows that the text wrapped rather than being clipped.
    EXPECT_GT(label->height(), 3 * QFontMetrics(font()).height());
}

TEST_F(QueryDialogTest, ShortLabelsCentreUnderALongMessageAndManyLabelsCentreTheMessage) {
    TQueryForm longMessage(font(), "Centre", "A message that is much wider than three buttons",
                           "A|B|C", {});
    const QRect label = longMessage.messageLabel()->geometry();
    // A row of three 45-pixel buttons with 8-pixel gaps and 12-pixel margins: 12 + 159 + 12 = 183.
    const int rowWidth = 12 + 3 * (45 + 8) + 12;
    EXPECT_EQ(longMessage.width(), label.right() + 1 + 12);
    // The narrower row is centred: the first button sits at 12 + width/2 - rowWidth/2.
    EXPECT_EQ(longMessage.buttons().front()->x(), 12 + longMessage.width() / 2 - rowWidth / 2);

    TQueryForm manyLabels(font(), "Centre", "Hi", "A|B|C|D|E|F", {});
    const int manyRow = 12 + 6 * (45 + 8) + 12;
    const QRect shortLabel = manyLabels.messageLabel()->geometry();
    EXPECT_EQ(manyLabels.width(), manyRow);
    EXPECT_EQ(manyLabels.buttons().front()->x(), 12);
    // When the button row is the wider part, the 32-pixel picture and the message move right
    // together by half the width left over beside them.
    const int shift = (manyRow - (12 + 32 + 8 + shortLabel.width() + 12)) / 2;
    EXPECT_EQ(manyLabels.pictureArea().x(), 12 + shift);
    EXPECT_EQ(shortLabel.x(), 12 + 32 + 8 + shift);
}

TEST_F(QueryDialogTest, BarsBreakLinesAndAnAmpersandInTheMessageStays) {
    TQueryForm form(font(), "Lines", "Fish & Chips|second line", "OK", {});
    // A "|" in the message becomes a line break, while "&" stays as text instead of marking an
    // accelerator.
    EXPECT_EQ(form.messageLabel()->text(), "Fish & Chips\nsecond line");
    EXPECT_EQ(form.messageLabel()->height(), 2 * QFontMetrics(font()).height());
}

TEST_F(QueryDialogTest, AButtonIsAsWideAsTheWidestLabelWithItsMargin) {
    TQueryForm form(font(), "Wide", "Message", "OK|A rather long caption", {});
    // The widest label's advance plus a 16-pixel margin; both buttons get this width, the short
    // "OK" included.
    const int widest = QFontMetrics(font()).horizontalAdvance("A rather long caption") + 16;
    EXPECT_EQ(form.buttons().front()->width(), widest);
    EXPECT_EQ(form.buttons().back()->width(), widest);
}

TEST_F(QueryDialogTest, ThePointerShowsWhileTheDialogIsOpenEvenWhereThePublicationHidesIt) {
    // Stands in for a publication that hides the pointer; the form pushes an arrow over it while
    // it lives, and the blank cursor is back once the form is destroyed.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    {
        TQueryForm form(font(), "Pointer", "Visible", "OK", {});
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    // Pops the test's own override so that later tests start without one.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace
} // namespace tomelet
