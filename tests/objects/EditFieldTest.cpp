/*
 * Tests the edit field object. The field writes its text into a variable whenever the user types,
 * pastes or drops text, runs its change action later through posted events, and shows new values
 * of that variable. The tests also cover the multi-line, allowed-character, case, number, mask and
 * password keys. The fixture turns on variable forwarding at construction, and tests that need
 * real focus changes show and activate the page first. Results are read back through the variable,
 * through the Qt control the field wraps and through the recorded script runs.
 */
#include "messages/Messages.h"
#include "objects/inputs/TTomeletEditField.h"
#include "tests/support/ObjectFixture.h"

#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

namespace tomelet::testing {
namespace {

class EditFieldTest : public ObjectFixture {
protected:
    // Turned on at construction, so every field created by edit follows variable changes from the
    // start.
    EditFieldTest() { broadcastVariableChanges(); }

    // Every field is bound to "[Typed]" and gets "Changed" as its change action; the caller's keys
    // are added after these two.
    TTomeletEditField& edit(std::vector<std::pair<PublicationKey, std::string>> keys = {},
                            std::string name = "Edit", QRect geometry = {10, 10, 120, 24}) {
        ObjectDefinition field = definition(ObjectType::EditField, std::move(name), geometry);
        addKey(field, PublicationKey::VariableName, "[Typed]");
        addKey(field, PublicationKey::Action, "Changed");
        for (auto& [key, value] : keys)
            addKey(field, key, value);
        return create<TTomeletEditField>(field);
    }

    // The page shown and active, so that focus moves as the user moves it.
    void showPage() {
        pages_->show();
        pages_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pages_.get()));
    }

    // Reads the variable without brackets. The first test sets "typed" in lower case and the field
    // follows, so names match here without regard to case.
    std::string typed() { return environment_.variables().LookupVariable("Typed"); }
    // Counts only "Changed" runs with source 6 and flags 0, so focus scripts in runs are not
    // counted; each matching run adds a bool, which counts as 1.
    int changeRuns() const {
        int count = 0;
        for (const ObjectScriptRun& run : environment_.runs)
            count += run.script == "Changed" && run.source == 6 && run.flags == 0;
        return count;
    }
};

// Even the initial text is written to the variable. The runs posted during loading are processed
// and cleared, so the count starts from zero.
TEST_F(EditFieldTest, TypingWritesTheVariableAndRunsTheChangeActionAfterwards) {
    TTomeletEditField& field = edit({{PublicationKey::Text, "ab"}});
    EXPECT_EQ(typed(), "ab") << "the initial text is the variable's";
    processPosted();
    environment_.runs.clear();

    // Two key clicks give two change runs, and both appear only after processPosted.
    QTest::keyClicks(&field.control(), "cd");
    EXPECT_EQ(typed(), "abcd");
    EXPECT_EQ(changeRuns(), 0) << "deferred until the key's handling returned";
    processPosted();
    EXPECT_EQ(changeRuns(), 2);

    environment_.runs.clear();
    environment_.variables().SetVariable("Typed", "abcd");
    environment_.variables().SetVariable("typed", "new value");
    processPosted();
    EXPECT_EQ(field.text(), "new value");
    EXPECT_EQ(changeRuns(), 0) << "a variable shown runs no change action";
    EXPECT_EQ(*field.scriptCaption(), "new value");
}

TEST_F(EditFieldTest, MultiLineFieldsShowLineFeedsAsCrLfAndCutToTheirLength) {
    TTomeletEditField& field =
        edit({{PublicationKey::EditMultiLine, "Yes"}, {PublicationKey::EditLength, "9"}});
    ASSERT_NE(dynamic_cast<QPlainTextEdit*>(&field.control()), nullptr);
    environment_.variables().SetVariable("Typed", "one\ntwo\nthree");
    // The length of 9 cuts "one\ntwo\nthree" to "one\ntwo\nt" first; only then does each \n become
    // \r\n, so the shown text is 11 characters long.
    EXPECT_EQ(field.text(), "one\r\ntwo\r\nt") << "cut before the line breaks grow";
    // The control is inset by 1 on each side of the 120 by 24 field.
    EXPECT_EQ(field.control().geometry(), QRect(1, 1, 118, 22));
}

// The "a" is refused while typing. Pasting "x3y4z" keeps only 3 and 4 and appends them.
TEST_F(EditFieldTest, AllowedCharactersFilterTypingAndPasting) {
    TTomeletEditField& field = edit({{PublicationKey::EditCharacters, "0123456789"}});
    QTest::keyClicks(&field.control(), "1a2");
    EXPECT_EQ(typed(), "12");
    QApplication::clipboard()->setText("x3y4z");
    QTest::keySequence(&field.control(), QKeySequence::Paste);
    EXPECT_EQ(typed(), "1234");
    EXPECT_EQ(static_cast<QLineEdit&>(field.control()).selectedText(), "34")
        << "what was pasted is selected";
    EXPECT_TRUE(field.inputValid());
}

TEST_F(EditFieldTest, DroppedTextKeepsToTheAllowedCharacters) {
    TTomeletEditField& field = edit({{PublicationKey::EditCharacters, "0123456789"}});
    showPage();
    // The same drop is sent to the control each time at local point (2, 5).
    const auto drop = [&](const QString& text) {
        QMimeData data;
        data.setText(text);
        // Qt delivers a drop only where a drag entered first.
        QDragEnterEvent enter(QPoint(2, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&field.control(), &enter);
        QDropEvent event(QPointF(2, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&field.control(), &event);
    };
    drop("x5y6");
    EXPECT_EQ(typed(), "56");
    // "none" has no allowed character, so nothing is inserted and the variable keeps "56".
    drop("none");
    EXPECT_EQ(typed(), "56");
}

// Case 1 upper-cases typed letters and the allowed set alike, so "aBxc" becomes "ABC" and x is
// refused.
TEST_F(EditFieldTest, CaseAppliesToTypingAndToTheAllowedCharacters) {
    TTomeletEditField& field =
        edit({{PublicationKey::EditCharacters, "abc"}, {PublicationKey::EditCase, "1"}});
    QTest::keyClicks(&field.control(), "aBxc");
    EXPECT_EQ(typed(), "ABC");
}

TEST_F(EditFieldTest, NumberFieldsTakeDigitsAndPasteOnlyWholeNumbers) {
    TTomeletEditField& field =
        edit({{PublicationKey::EditNumber, "Yes"}, {PublicationKey::EditMask, "000"}});
    // Letters and a '-' after digits are refused, and the mask "000" is not applied.
    QTest::keyClicks(&field.control(), "4x-2");
    EXPECT_EQ(typed(), "42") << "no mask, only digits";
    QApplication::clipboard()->setText("17a");
    QTest::keySequence(&field.control(), QKeySequence::Paste);
    // A paste that is not a whole number is refused as a whole, not filtered.
    EXPECT_EQ(typed(), "42") << "refused with a beep";
    static_cast<QLineEdit&>(field.control()).clear();
    QApplication::clipboard()->setText("-0099");
    QTest::keySequence(&field.control(), QKeySequence::Paste);
    // Into the emptied field, "-0099" is taken as the number -99: the sign stays and the leading
    // zeros go.
    EXPECT_EQ(typed(), "-99");
}

TEST_F(EditFieldTest, MaskedInputIsCheckedOnLeavingAndEscapeAbandonsIt) {
    showPage();
    TTomeletEditField& masked = edit({{PublicationKey::EditMask, "00/00;0;_"}});
    TTomeletEditField& other = edit({}, "Other", {10, 50, 120, 24});
    masked.control().setFocus();
    QTest::keyClicks(&masked.control(), "1a2");
    // The letter is refused, and the typed digits reach the variable without the mask's literal.
    EXPECT_EQ(typed(), "12") << "literals left out of the variable";
    EXPECT_FALSE(masked.inputValid()) << "two positions are required";
    other.control().setFocus();
    // Leaving the incomplete field stores message 320 in LastError.
    EXPECT_EQ(environment_.variables().LookupVariable("LastError"), GetMessageText(320));

    masked.control().setFocus();
    // Backspace changes the text first, so the Escape that follows has something to undo.
    QTest::keyClick(&masked.control(), Qt::Key_Backspace);
    QTest::keyClick(&masked.control(), Qt::Key_Escape);
    EXPECT_EQ(typed(), "12") << "back to the text the field had when it got the focus";
    QTest::keyClicks(&masked.control(), "34");
    EXPECT_TRUE(masked.inputValid());
    EXPECT_EQ(typed(), "1234");
    QTest::keyClick(&masked.control(), Qt::Key_Escape);
    EXPECT_EQ(typed(), "1234") << "Escape leaves valid input alone";
}

// A mask that cannot be read leaves the field without one, so any text is taken and the input
// counts as valid.
TEST_F(EditFieldTest, MaskThatDoesNotReadLeavesTheFieldFree) {
    TTomeletEditField& field = edit({{PublicationKey::EditMask, "00;7;_"}});
    QTest::keyClicks(&field.control(), "free text");
    EXPECT_EQ(typed(), "free text");
    EXPECT_TRUE(field.inputValid());
}

// With a password field the mask is dropped, so letters are taken and the echo hides them.
TEST_F(EditFieldTest, PasswordFieldsHideWhatIsTyped) {
    TTomeletEditField& field =
        edit({{PublicationKey::EditPassword, "Yes"}, {PublicationKey::EditMask, "000"}});
    auto& line = static_cast<QLineEdit&>(field.control());
    QTest::keyClicks(&line, "se7");
    EXPECT_EQ(line.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(line.inputMask().isEmpty());
    EXPECT_EQ(typed(), "se7");
}

TEST_F(EditFieldTest, FocusActionsRunAtOnceAndSelectionIsReported) {
    showPage();
    TTomeletEditField& field = edit({{PublicationKey::Text, "hello"},
                                     {PublicationKey::SetFocusAction, "Got"},
                                     {PublicationKey::LoseFocusAction, "Lost"}});
    TTomeletEditField& other = edit({}, "Other", {10, 50, 120, 24});
    environment_.runs.clear();
    // The focus script runs at once rather than being posted, with source 26 and the Immediate
    // flag.
    field.focusByScript();
    ASSERT_FALSE(environment_.runs.empty());
    EXPECT_EQ(environment_.runs.back().script, "Got");
    EXPECT_EQ(environment_.runs.back().source, 26);
    EXPECT_EQ(environment_.runs.back().flags, ObjectRunFlag::Immediate);
    // Selects three characters from index 1 of "hello", which gives "ell".
    static_cast<QLineEdit&>(field.control()).setSelection(1, 3);
    EXPECT_EQ(field.selectedText(), "ell");
    EXPECT_EQ(field.cursorPosition(), 5);
    other.focusByScript();
    EXPECT_EQ(environment_.runs.back().script, "Lost");
}

TEST_F(EditFieldTest, TabSkipsAFieldOutsideThePage) {
    showPage();
    TTomeletEditField& first = edit({}, "First", {10, 10, 100, 24});
    // At x -136 and 100 wide, the field ends at -36, wholly left of the page, so Tab from "First"
    // passes it and lands on "Last".
    TTomeletEditField& parked = edit({}, "Parked", {-136, 10, 100, 24});
    TTomeletEditField& last = edit({}, "Last", {10, 80, 100, 24});
    first.control().setFocus();
    QTest::keyClick(&first.control(), Qt::Key_Tab);
    EXPECT_FALSE(parked.control().hasFocus());
    EXPECT_TRUE(last.control().hasFocus());
}

} // namespace
} // namespace tomelet::testing
