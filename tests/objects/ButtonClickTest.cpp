/*
 * Exercises the mouse, key and hover behaviour of push buttons, check boxes and radio buttons made
 * through the fixture's make helper. Each test drives a button with fixture actions such as click,
 * press, release, key, enter and leave, then checks the button's state and the script runs
 * recorded in environment_.runs. Click scripts are posted rather than run at once, so tests call
 * processPosted or waitFor before reading runs, while hover scripts are checked with no such step.
 * A parameterised suite tables how each style's final state and click depend on the prior
 * selection and on where the pointer is released.
 */
#include "tests/support/ButtonFixture.h"

namespace tomelet::testing {
namespace {

using Key = PublicationKey;

class ButtonClickTest : public ButtonFixture {};

// The run list is still empty straight after click and holds one run only after processPosted, so
// the script is queued behind the release rather than run inside it; by then the button is back
// Up.
TEST_F(ButtonClickTest, ClickScriptRunsAfterTheReleaseHasReturned) {
    auto& button = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24},
                                         {{Key::Text, "Go"}, {Key::Action, "GotoPage \"Order\""}});
    click(button);
    EXPECT_TRUE(environment_.runs.empty());
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 1u);
    const ObjectScriptRun& run = environment_.runs.front();
    EXPECT_EQ(run.script, "GotoPage \"Order\"");
    EXPECT_EQ(run.source, ObjectSource::Click);
    // A plain click carries flags 0, unlike the Immediate flag that the hover runs below carry.
    EXPECT_EQ(run.flags, 0);
    EXPECT_EQ(run.name, button.name());
    EXPECT_EQ(button.state(), ButtonState::Up);
}

// Clicks on different buttons and styles share one queue: three clicks give three runs, First,
// Second, First, in click order, after a single processPosted.
TEST_F(ButtonClickTest, ClickScriptsRunInTheOrderOfTheClicks) {
    auto& first =
        make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24}, {{Key::Action, "First"}});
    auto& second =
        make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 40, 80, 24}, {{Key::Action, "Second"}});
    click(first);
    click(second);
    click(first);
    processPosted();
    EXPECT_EQ(scripts(), (std::vector<std::string>{"First", "Second", "First"}));
}

// What a release leaves, by style, state before the press and where the pointer is.
struct ReleaseCase {
    // Picks which button class the test makes below.
    ObjectType type;
    // Becomes the InitialState key, "1" or "0".
    bool selectedBefore;
    // True clicks in place; false presses and releases outside.
    bool inside;
    // The ButtonState expected after the release has been processed.
    int state;
    // Whether exactly one script run is expected, else none.
    bool clicks;
};

class ButtonReleaseTest : public ButtonFixture,
                          public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ButtonReleaseTest, StateAndClickFollowTheStyle) {
    const ReleaseCase& release = GetParam();
    const QRect geometry(10, 10, 100, 24);
    const std::initializer_list<std::pair<Key, std::string>> keys = {
        {Key::Text, "Choice"},
        {Key::Action, "Clicked"},
        {Key::InitialState, release.selectedBefore ? "1" : "0"}};
    TTomeletButton* button = nullptr;
    // Any type other than push button or check box is made as a radio button.
    switch (release.type) {
    case ObjectType::PushButton:
        button = &make<TTomeletPushBtn>(release.type, geometry, keys);
        break;
    case ObjectType::CheckBox:
        button = &make<TTomeletCheckBox>(release.type, geometry, keys);
        break;
    default:
        button = &make<TTomeletRadioBtn>(release.type, geometry, keys);
    }
    if (release.inside)
        click(*button);
    else
        pressAndReleaseOutside(*button);
    processPosted();
    EXPECT_EQ(button->state(), release.state);
    EXPECT_EQ(environment_.runs.size(), release.clicks ? 1u : 0u);
}

// Read across the rows: a push button always ends Up; a check box flips its state only when
// released inside; an unselected radio button becomes Down only when released inside, and a click
// script runs for every inside release except on an already selected radio button.
INSTANTIATE_TEST_SUITE_P(
    Styles, ButtonReleaseTest,
    ::testing::Values(ReleaseCase{ObjectType::PushButton, false, true, ButtonState::Up, true},
                      ReleaseCase{ObjectType::PushButton, false, false, ButtonState::Up, false},
                      ReleaseCase{ObjectType::CheckBox, false, true, ButtonState::Down, true},
                      ReleaseCase{ObjectType::CheckBox, true, true, ButtonState::Up, true},
                      ReleaseCase{ObjectType::CheckBox, false, false, ButtonState::Up, false},
                      ReleaseCase{ObjectType::CheckBox, true, false, ButtonState::Down, false},
                      ReleaseCase{ObjectType::RadioButton, false, true, ButtonState::Down, true},
                      // A selected radio button stays selected and clicks no more.
                      ReleaseCase{ObjectType::RadioButton, true, true, ButtonState::Down, false},
                      ReleaseCase{ObjectType::RadioButton, false, false, ButtonState::Up, false}));

// A check box shows Held while pressed with the pointer over it, falls back to Up when the pointer
// leaves, returns to Held when it comes back, and lands on Down when released inside; a push
// button shows Down, not Held, while pressed.
TEST_F(ButtonClickTest, PressShowsTheHeldStateWhileThePointerIsInside) {
    auto& box = make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 10, 100, 24}, {});
    press(box, {2, 2});
    EXPECT_EQ(box.state(), ButtonState::Held);
    moveTo(box, {200, 200});
    EXPECT_EQ(box.state(), ButtonState::Up);
    moveTo(box, {3, 3});
    EXPECT_EQ(box.state(), ButtonState::Held);
    release(box, {3, 3});
    EXPECT_EQ(box.state(), ButtonState::Down);

    auto& button = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 40, 80, 24}, {});
    press(button, {2, 2});
    EXPECT_EQ(button.state(), ButtonState::Down);
    // Ends the press begun on the push button.
    release(button, {2, 2});
}

// Released outside, the check box neither writes its variable nor queues its script.
TEST_F(ButtonClickTest, CheckBoxPressedAndReleasedOutsideChangesNothing) {
    auto& box = make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 10, 100, 24},
                                       {{Key::VariableName, "[Agree]"}, {Key::Action, "Clicked"}});
    // Gives the variable a known value, so any write by the box would show.
    assign("Agree", "untouched");
    pressAndReleaseOutside(box);
    processPosted();
    EXPECT_EQ(box.state(), ButtonState::Up);
    EXPECT_EQ(variable("Agree"), "untouched");
    EXPECT_TRUE(environment_.runs.empty());
}

// The variable is written at the click itself, before processPosted, so the run hook sees the new
// value: "Checked" after the first click and an empty string after the second click, which
// unchecks the box.
TEST_F(ButtonClickTest, CheckBoxWritesItsVariableBeforeItsClickScriptRuns) {
    auto& box = make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 10, 100, 24},
                                       {{Key::VariableName, "[Agree]"}, {Key::Action, "Clicked"}});
    std::vector<std::string> seen;
    // Records the variable at the moment each script run is made.
    environment_.onRun = [&](const ObjectScriptRun&) { seen.push_back(variable("Agree")); };
    click(box);
    EXPECT_EQ(variable("Agree"), "Checked");
    processPosted();
    click(box);
    EXPECT_EQ(variable("Agree"), "");
    processPosted();
    EXPECT_EQ(seen, (std::vector<std::string>{"Checked", ""}));
    EXPECT_EQ(box.state(), ButtonState::Up);
}

// With setStandAlone(true) and a click handler set, one click calls the handler once and adds
// nothing to runs.
TEST_F(ButtonClickTest, StandAloneButtonCallsItsOwnerInsteadOfTheScript) {
    auto& button =
        make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24}, {{Key::Action, "Clicked"}});
    int calls = 0;
    button.setStandAlone(true);
    button.setClickHandler([&calls] { ++calls; });
    click(button);
    processPosted();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(environment_.runs.empty());
}

// A right click leaves the button Up and runs only the RightClickAction script, tagged RightClick;
// the Action script "Left" never runs.
TEST_F(ButtonClickTest, RightClickRunsOnlyTheRightClickScript) {
    auto& button = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24},
                                         {{Key::Action, "Left"}, {Key::RightClickAction, "Right"}});
    click(button, Qt::RightButton);
    EXPECT_EQ(button.state(), ButtonState::Up);
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(environment_.runs.front().script, "Right");
    EXPECT_EQ(environment_.runs.front().source, ObjectSource::RightClick);
}

// Disabled, the button ignores both the mouse click and clickByHotKey: it stays Up and no run is
// made.
TEST_F(ButtonClickTest, DisabledButtonIgnoresTheMouse) {
    auto& button =
        make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24}, {{Key::Action, "Clicked"}});
    button.setEnabledState(false);
    click(button);
    button.clickByHotKey();
    processPosted();
    EXPECT_EQ(button.state(), ButtonState::Up);
    EXPECT_TRUE(environment_.runs.empty());
}

// clickByHotKey shows the press at once as Held and finishes the release later; waitFor spins the
// event loop until the run appears, and by then the box is Down.
TEST_F(ButtonClickTest, HotKeyPressesThenReleasesAndClicks) {
    auto& box =
        make<TTomeletCheckBox>(ObjectType::CheckBox, {10, 10, 100, 24}, {{Key::Action, "Clicked"}});
    box.clickByHotKey();
    EXPECT_EQ(box.state(), ButtonState::Held);
    EXPECT_TRUE(waitFor([&] { return !environment_.runs.empty(); }));
    EXPECT_EQ(box.state(), ButtonState::Down);
    EXPECT_EQ(scripts(), std::vector<std::string>{"Clicked"});
}

// Return, keypad Enter and Space each click a push button; each pass makes a fresh button and
// clears runs, so a single run is expected per key. The button is Down right after the key and Up
// by the time its script has run.
TEST_F(ButtonClickTest, EnterAndSpaceClickAButtonThatHasTheFocus) {
    for (const Qt::Key pressedKey : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        environment_.runs.clear();
        auto& button = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24},
                                             {{Key::Action, "Clicked"}});
        key(button, pressedKey);
        EXPECT_EQ(button.state(), ButtonState::Down);
        EXPECT_TRUE(waitFor([&] { return !environment_.runs.empty(); }));
        EXPECT_EQ(button.state(), ButtonState::Up);
        EXPECT_EQ(environment_.runs.size(), 1u);
    }
}

// The focus policy follows environment_.marquee when the button is made: without it NoFocus, with
// it TabFocus, except for a box whose left edge is at -136, which gets NoFocus.
TEST_F(ButtonClickTest, ButtonsTakeTheFocusOnlyWithTheMarqueeAndInTheVisibleArea) {
    auto& unmarked = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24}, {});
    EXPECT_EQ(unmarked.focusPolicy(), Qt::NoFocus);
    environment_.marquee = true;
    auto& shown = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24}, {});
    auto& parked = make<TTomeletCheckBox>(ObjectType::CheckBox, {-136, 10, 80, 24}, {});
    EXPECT_EQ(shown.focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(parked.focusPolicy(), Qt::NoFocus);
    // The focus policy is checked again after ObjLayout, which is run once the box has been moved
    // to x = 10.
    parked.move(10, 40);
    parked.ObjLayout();
    EXPECT_EQ(parked.focusPolicy(), Qt::TabFocus);
}

// Enter and exit scripts are checked with no processPosted, and carry the Immediate flag; a second
// enter with no leave between adds no second "In". Once disabled, neither script runs.
TEST_F(ButtonClickTest, HoverRunsEnterAndExitScriptsAtOnce) {
    auto& button = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24},
                                         {{Key::EnterAction, "In"}, {Key::ExitAction, "Out"}});
    enter(button);
    enter(button);
    leave(button);
    EXPECT_EQ(scripts(), (std::vector<std::string>{"In", "Out"}));
    EXPECT_EQ(environment_.runs.front().flags, ObjectRunFlag::Immediate);
    EXPECT_EQ(environment_.runs.front().source, ObjectSource::MouseEnter);
    EXPECT_EQ(environment_.runs.back().source, ObjectSource::MouseExit);

    environment_.runs.clear();
    button.setEnabledState(false);
    enter(button);
    leave(button);
    EXPECT_TRUE(environment_.runs.empty());
}

// Hovering changes the look only when there is something to show: an individual-images button
// (ImageStyle 2) with only an up image stays Up, while a strip (ImageStyle 1) goes to Held and
// back to Up on leave.
TEST_F(ButtonClickTest, PushButtonHoversOnlyWithSomethingToShowForIt) {
    auto& plain = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24},
                                        {{Key::ImageStyle, "2"}, {Key::UpImage, "up.png"}});
    enter(plain);
    EXPECT_EQ(plain.state(), ButtonState::Up);
    leave(plain);

    auto& strip = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 40, 80, 24},
                                        {{Key::ImageStyle, "1"}, {Key::LibraryImage, "s.png"}});
    enter(strip);
    EXPECT_EQ(strip.state(), ButtonState::Held);
    leave(strip);
    EXPECT_EQ(strip.state(), ButtonState::Up);

    // Disabled, it still shows the hover look, but runs no script.
    auto& themed = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 70, 80, 24},
                                         {{Key::XpTheme, "Yes"}, {Key::EnterAction, "In"}});
    themed.setEnabledState(false);
    enter(themed);
    EXPECT_EQ(themed.state(), ButtonState::Held);
    EXPECT_TRUE(environment_.runs.empty());
}

// After a hover, a press shows Down, and the release returns to Held, the hover look, rather than
// Up, with the pointer still on the strip.
TEST_F(ButtonClickTest, ReleaseAfterHoverReturnsToTheHoverLook) {
    auto& strip = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 40, 80, 24},
                                        {{Key::ImageStyle, "1"}, {Key::LibraryImage, "s.png"}});
    enter(strip);
    press(strip, {2, 2});
    EXPECT_EQ(strip.state(), ButtonState::Down);
    release(strip, {2, 2});
    EXPECT_EQ(strip.state(), ButtonState::Held);
}

// setImageFile returns false on a button with no image style and leaves imageFile empty. For a
// strip it replaces the library image; for individual images it replaces only the up image,
// keeping the over image, and imageFile then reports that up image.
TEST_F(ButtonClickTest, ImageFileFollowsTheImageStyle) {
    auto& none = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24}, {});
    EXPECT_FALSE(none.setImageFile("a.png"));
    EXPECT_EQ(none.imageFile(), "");

    auto& strip = make<TTomeletPushBtn>(ObjectType::PushButton, {10, 10, 80, 24},
                                        {{Key::ImageStyle, "1"}, {Key::LibraryImage, "s.png"}});
    EXPECT_EQ(strip.imageFile(), "s.png");
    EXPECT_TRUE(strip.setImageFile("t.png"));
    EXPECT_EQ(strip.LibImage(), "t.png");

    auto& individual = make<TTomeletPushBtn>(
        ObjectType::PushButton, {10, 10, 80, 24},
        {{Key::ImageStyle, "2"}, {Key::UpImage, "u.png"}, {Key::OverImage, "o.png"}});
    EXPECT_TRUE(individual.setImageFile("v.png"));
    EXPECT_EQ(individual.UpImage(), "v.png");
    EXPECT_EQ(individual.OverImage(), "o.png");
    EXPECT_EQ(individual.imageFile(), "v.png");
}

} // namespace
} // namespace tomelet::testing
