/*
 * Checks how buttons follow publication variables: radio buttons sharing a variable form a group
 * that writes it and is selected by it, check boxes read and write it as a yes-or-no word, and
 * captions that name a bracketed variable repaint and resize when it changes. Tests set variables
 * with assign and read them with variable, and check button state right after, so these updates
 * need no processPosted. environment_.chained changes what creation does with a value already in
 * the variable.
 */
#include "tests/support/ButtonFixture.h"

#include <QPaintEvent>

namespace tomelet::testing {
namespace {

using Key = PublicationKey;

class ButtonVariableTest : public ButtonFixture {
protected:
    // Every radio made here shares [Choice], and its caption is the value it writes.
    TTomeletRadioBtn& radio(std::string caption, int top, std::string initial = "0") {
        return make<TTomeletRadioBtn>(ObjectType::RadioButton, {10, top, 100, 20},
                                      {{Key::Text, std::move(caption)},
                                       {Key::VariableName, "[Choice]"},
                                       {Key::InitialState, std::move(initial)},
                                       {Key::Action, "Clicked"}});
    }
};

// A click writes the caption; assigning "a" selects button "A", so matching ignores letter case,
// and a value that matches no caption leaves every button Up.
TEST_F(ButtonVariableTest, RadioGroupFollowsItsVariable) {
    auto& a = radio("A", 10);
    auto& b = radio("B", 40);
    click(a);
    EXPECT_EQ(variable("Choice"), "A");
    click(b);
    EXPECT_EQ(variable("Choice"), "B");
    EXPECT_EQ(a.state(), ButtonState::Up);
    EXPECT_EQ(b.state(), ButtonState::Down);

    assign("Choice", "a");
    EXPECT_EQ(a.state(), ButtonState::Down);
    EXPECT_EQ(b.state(), ButtonState::Up);

    assign("Choice", "neither");
    EXPECT_EQ(a.state(), ButtonState::Up);
    EXPECT_EQ(b.state(), ButtonState::Up);
}

// The caret becomes an ampersand and a literal ampersand is doubled: "^Yes & no" is written as
// "&Yes && no".
TEST_F(ButtonVariableTest, RadioButtonWritesItsPreparedCaption) {
    auto& button = radio("^Yes & no", 10);
    click(button);
    EXPECT_EQ(variable("Choice"), "&Yes && no");
}

// While selected, a button whose caption names a variable rewrites the group variable each time
// that variable changes; once another button is selected, such changes no longer reach the group.
TEST_F(ButtonVariableTest, SelectedRadioButtonCarriesItsCaptionVariableIntoTheGroup) {
    assign("Size", "Small");
    auto& sized = radio("[Size] cup", 10);
    auto& other = radio("Mug", 40);
    click(sized);
    EXPECT_EQ(variable("Choice"), "Small cup");
    assign("Size", "Large");
    EXPECT_EQ(variable("Choice"), "Large cup");
    EXPECT_EQ(sized.state(), ButtonState::Down);

    click(other);
    assign("Size", "Tall");
    EXPECT_EQ(variable("Choice"), "Mug");
}

// Second, made with InitialState "1", writes its caption at creation even though First was made
// before it.
TEST_F(ButtonVariableTest, InitiallySelectedRadioButtonWritesTheGroupVariable) {
    auto& first = radio("First", 10);
    auto& second = radio("Second", 40, "1");
    EXPECT_EQ(variable("Choice"), "Second");
    EXPECT_EQ(first.state(), ButtonState::Up);
    EXPECT_EQ(second.state(), ButtonState::Down);
}

// Chained, creation clears the old value "Third" and selects nothing, even the button whose
// caption matches it.
TEST_F(ButtonVariableTest, ChainedStartClearsAnOldValueButKeepsTheSelectedButtons) {
    environment_.chained = true;
    assign("Choice", "Third");
    radio("First", 10);
    radio("Second", 40);
    auto& third = radio("Third", 70);
    EXPECT_EQ(variable("Choice"), "");
    EXPECT_EQ(third.state(), ButtonState::Up);

    // The selected button may come first; the unselected ones after it must not clear it.
    auto& selected = make<TTomeletRadioBtn>(
        ObjectType::RadioButton, {10, 100, 100, 20},
        {{Key::Text, "Tea"}, {Key::VariableName, "[Drink]"}, {Key::InitialState, "1"}});
    // This later, unselected button must not clear the value Tea wrote.
    make<TTomeletRadioBtn>(ObjectType::RadioButton, {10, 130, 100, 20},
                           {{Key::Text, "Coffee"}, {Key::VariableName, "[Drink]"}});
    EXPECT_EQ(variable("Drink"), "Tea");
    EXPECT_EQ(selected.state(), ButtonState::Down);
}

// Yes, Checked, On and 1 in any case select the box, as does "Yes+x"; every other word tried, and
// the empty string, clears it. Assignment alone runs no script.
TEST_F(ButtonVariableTest, CheckBoxReadsItsVariableAsABooleanWord) {
    auto& box = make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 10, 100, 20},
                                       {{Key::VariableName, "[Agree]"}});
    const std::pair<std::string, int> cases[] = {
        {"Yes+x", ButtonState::Down},   {"no", ButtonState::Up},
        {"CHECKED", ButtonState::Down}, {"", ButtonState::Up},
        {"On", ButtonState::Down},      {"maybe", ButtonState::Up},
        {"1", ButtonState::Down},       {"UnChecked", ButtonState::Up},
    };
    for (const auto& [value, state] : cases) {
        assign("Agree", value);
        EXPECT_EQ(box.state(), state) << value;
    }
    EXPECT_TRUE(environment_.runs.empty());
}

// InitialState "1" writes "Checked". Not chained, a new box neither reads nor clears the "Checked"
// already in its variable; chained, creation clears it to an empty string.
TEST_F(ButtonVariableTest, CheckBoxStartsInItsInitialState) {
    auto& box = make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 10, 100, 20},
                                       {{Key::VariableName, "[Agree]"}, {Key::InitialState, "1"}});
    EXPECT_EQ(box.state(), ButtonState::Down);
    EXPECT_EQ(variable("Agree"), "Checked");

    assign("Left", "Checked");
    auto& unchained = make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 40, 100, 20},
                                             {{Key::VariableName, "[Left]"}});
    EXPECT_EQ(unchained.state(), ButtonState::Up);
    EXPECT_EQ(variable("Left"), "Checked");

    environment_.chained = true;
    make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 70, 100, 20},
                           {{Key::VariableName, "[Left]"}});
    EXPECT_EQ(variable("Left"), "");
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets every paint reach the widget, so counting does not change what is
        // drawn.
        return false;
    }
    int paints = 0;
};

// processEvents first flushes the paints from creation. An unrelated variable causes no paint;
// assigning "count" in lower case repaints the button, which then matches the fixed "Items: 7"
// button pixel for pixel.
TEST_F(ButtonVariableTest, CaptionShowingAVariableRepaintsWhenItChanges) {
    assign("Count", "1");
    auto& button = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24},
                                         {{Key::Text, "Items: [Count]"}});
    auto& fixed =
        make<TTomeletPushBtn>(ObjectType::PushButton, {10, 40, 80, 24}, {{Key::Text, "Items: 7"}});
    QCoreApplication::processEvents();
    PaintCounter counter(button);
    assign("Other", "x");
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    assign("count", "7");
    EXPECT_TRUE(waitFor([&] { return counter.paints > 0; }));
    EXPECT_EQ(button.grab().toImage(), fixed.grab().toImage());
}

TEST_F(ButtonVariableTest, AutoSizedCheckBoxFollowsItsCaption) {
    assign("Name", "Al");
    auto& box = make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 10, 300, 50},
                                       {{Key::Text, "[Name]"}, {Key::AutoSize, "Yes"}});
    const QFontMetrics metrics(box.qFont());
    const auto expected = [&](const QString& caption) {
        const QSize text = metrics.size(Qt::TextSingleLine, caption);
        // Beside the mark, the width is the caption's width plus 20 and the height its height plus
        // 3, neither below 13.
        return QSize(std::max(13, text.width() + 20), std::max(13, text.height() + 3));
    };
    EXPECT_EQ(box.size(), expected("Al"));
    assign("Name", "Alexandra Longname");
    EXPECT_EQ(box.size(), expected("Alexandra Longname"));

    auto& stacked =
        make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 10, 300, 50},
                               {{Key::Align, "2"}, {Key::Text, "Al"}, {Key::AutoSize, "Yes"}});
    const QSize text = metrics.size(Qt::TextSingleLine, "Al");
    // With Align 2 the caption sits above or below the mark, so the sums swap: width plus 3,
    // height plus 20.
    EXPECT_EQ(stacked.size(), QSize(std::max(13, text.width() + 3), text.height() + 20));

    auto& empty = make<TTomeletRadioBtn>(ObjectType::RadioButton, {10, 10, 300, 50},
                                         {{Key::AutoSize, "Yes"}});
    // An empty caption still gives the height of one line plus 3, and a width of 33, the 13
    // minimum plus 20.
    EXPECT_EQ(empty.size(), QSize(33, metrics.size(Qt::TextSingleLine, "X").height() + 3));
}

} // namespace
} // namespace tomelet::testing
