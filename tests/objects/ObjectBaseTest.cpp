/*
 * Tests the behaviour shared by publication objects built through ButtonFixture: when event
 * scripts run, how captions and hints are prepared, how fills cover or reveal the page, how group
 * visibility reaches members, which objects count as visible, Tab order and hot-key routing. Each
 * test describes objects as ObjectDefinition values, adds keys with addKey and builds them on the
 * page with create. It then drives them and reads environment_.runs, the list of scripts the
 * environment was asked to run. Runs that are posted for later appear only after processPosted, so
 * tests that check deferred runs call it before reading the list.
 */
#include "objects/buttons/TTomeletPushBtn.h"
#include "objects/core/HotKeys.h"
#include "objects/core/ObjectFactory.h"
#include "objects/core/ObjectTree.h"
#include "objects/groups/TTomeletRepositor.h"
#include "platform/qt/QtShortcuts.h"
#include "tests/support/ButtonFixture.h"

#include <QHelpEvent>
#include <QToolTip>

namespace tomelet::testing {
namespace {

class ObjectBaseTest : public ButtonFixture {
protected:
    // Builds a Rectangle with the given fill and zero line width, so any pixel inside it shows
    // only the fill.
    ObjectDefinition box(std::string name, QRect geometry, Colour fill = 0x0000FF) {
        ObjectDefinition result = definition(ObjectType::Rectangle, std::move(name), geometry);
        result.fillColour = fill;
        result.lineWidth = 0;
        return result;
    }
};

TEST_F(ObjectBaseTest, EventScriptsRunAfterTheEventUnlessAskedToRunAtOnce) {
    TTomeletObj& object = create(box("Box", {10, 10, 20, 20}));
    object.RunObjectAction("Later", 1, 0);
    // An empty script is never recorded: after posting, runs holds only "Now" and "Later".
    object.RunObjectAction("", 1, 0);
    object.RunObjectAction("Now", 3, ObjectRunFlag::Immediate);
    // Only the Immediate run has happened, because posted events have not yet been processed.
    ASSERT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(environment_.runs[0].script, "Now");
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 2u);
    EXPECT_EQ(environment_.runs[1].script, "Later");
    // source echoes the second argument given to RunObjectAction, and name is the object's name.
    EXPECT_EQ(environment_.runs[1].source, 1);
    EXPECT_EQ(environment_.runs[1].name, "Box");
}

TEST_F(ObjectBaseTest, HoverScriptsWaitUntilThePublicationHasLoaded) {
    ObjectDefinition hovered = definition(ObjectType::PushButton, "Hovered", {10, 10, 60, 20});
    addKey(hovered, PublicationKey::EnterAction, "In");
    addKey(hovered, PublicationKey::ExitAction, "Out");
    TTomeletObj& button = create(hovered);
    // While suppressed is set, entering and leaving record no run at all.
    environment_.suppressed = true;
    enter(button);
    leave(button);
    EXPECT_TRUE(environment_.runs.empty());
    environment_.suppressed = false;
    enter(button);
    // A second enter without a leave adds no run: the two runs below are one "In" and one "Out".
    enter(button);
    leave(button);
    ASSERT_EQ(environment_.runs.size(), 2u);
    EXPECT_EQ(environment_.runs[0].script, "In");
    EXPECT_EQ(environment_.runs[0].flags & ObjectRunFlag::Immediate, ObjectRunFlag::Immediate);
    EXPECT_EQ(environment_.runs[1].script, "Out");
}

TEST_F(ObjectBaseTest, CaptionsShowVariablesAmpersandsAndCaretAccelerators) {
    TTomeletObj& object = create(box("Box", {0, 0, 5, 5}));
    // Variables are replaced before ampersands are doubled, so the ampersand inside the value is
    // doubled too, as the last case shows.
    environment_.variables().SetVariable("Name", "Tom & Jerry");
    struct Case {
        std::string_view text;
        std::string expected;
    };
    // A caret becomes a single ampersand, Qt's accelerator marker; a literal ampersand becomes two
    // so Qt shows it as text.
    const Case cases[] = {
        {"Plain", "Plain"},
        {"^Save", "&Save"},
        {"Salt & pepper", "Salt && pepper"},
        {"[Name] ^now", "Tom && Jerry &now"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(object.prepareCaption(test.text), test.expected) << test.text;
}

TEST_F(ObjectBaseTest, HintsReadTheirVariablesWhenTheyAppear) {
    ObjectDefinition hinted = definition(ObjectType::PushButton, "Hinted", {10, 10, 60, 20});
    addKey(hinted, PublicationKey::Hint, "Count is [Count]");
    TTomeletObj& button = create(hinted);
    page().show();
    // The variable is set after the button exists, so the hint is expanded when the ToolTip event
    // arrives rather than at creation.
    environment_.variables().SetVariable("Count", "7");
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&button, &help);
    EXPECT_EQ(QToolTip::text(), "Count is 7");
    // QToolTip is application-wide, so the text is hidden before the next test runs.
    QToolTip::hideText();
}

TEST_F(ObjectBaseTest, HollowObjectsLetThePageShowAndSolidOnesCoverIt) {
    page().setLook(BackgroundLook{});
    create(box("Solid", {10, 10, 20, 20}, 0x0000FF));
    ObjectDefinition hollow = box("Hollow", {50, 10, 20, 20});
    hollow.fillPattern = ObjectLook::HollowFill;
    create(hollow);
    const QImage shown = render();
    EXPECT_EQ(colourAt(shown, 15, 15), 0x0000FF);
    // Pixel 100,100 lies outside both objects, so it gives the bare page colour for comparison.
    EXPECT_EQ(colourAt(shown, 55, 15), colourAt(shown, 100, 100)) << "the page shows through";
}

TEST_F(ObjectBaseTest, HidingAGroupHidesItsObjectsAndAHiddenMemberStaysHidden) {
    ObjectDefinition group = definition(ObjectType::Group, "Group", {0, 0, 100, 100});
    group.children.push_back(box("Shown", {0, 0, 10, 10}));
    ObjectDefinition hidden = box("Hidden", {20, 0, 10, 10});
    hidden.visible = false;
    group.children.push_back(hidden);
    TTomeletObj& holder = create(group);
    // Qt reports isVisible as false while the window is not shown, so the pages are shown first.
    pages_->show();
    const std::vector<TTomeletObj*> members = directObjects(holder);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(members[0]->isVisible());
    EXPECT_FALSE(members[1]->isVisible());
    // Hiding the group hides the shown member in Qt terms without changing that member's own
    // VisibleState.
    holder.setVisibleState(false);
    EXPECT_FALSE(members[0]->isVisible());
    EXPECT_TRUE(members[0]->VisibleState()) << "its own state is kept";
    holder.setVisibleState(true);
    // Showing the group again does not show a member whose own state is hidden.
    EXPECT_FALSE(members[1]->isVisible());
}

TEST_F(ObjectBaseTest, ObjectsParkedOutsideThePageAreNotInTheVisibleArea) {
    // Parked spans x -136 to -36, wholly left of the page; Edge spans -50 to 50 and overlaps it.
    EXPECT_FALSE(create(box("Parked", {-136, 10, 100, 20})).InVisibleArea());
    EXPECT_TRUE(create(box("Edge", {-50, 10, 100, 20})).InVisibleArea());
}

TEST_F(ObjectBaseTest, TabFollowsTheTabOrderAndSkipsObjectsOutsideThePage) {
    environment_.marquee = true;
    std::vector<ObjectDefinition> definitions;
    const auto button = [&](std::string name, int x, int tabOrder) {
        ObjectDefinition made =
            definition(ObjectType::PushButton, std::move(name), {x, 10, 40, 20});
        made.tabOrder = tabOrder;
        definitions.push_back(made);
    };
    // Text order differs from the tab order on purpose.
    button("Second", 110, 1);
    button("First", 60, 0);
    // Parked shares tab order 1 with Second but lies off the page, so it must drop out of the
    // chain.
    button("Parked", -136, 1);
    button("Third", 10, 2);
    createObjects(page(), definitions, environment_, page().pageArea().topLeft());
    for (TTomeletObj* object : directObjects(page()))
        object->ObjInit();

    const auto named = [this](std::string_view name) {
        return findInTree(page(), [name](TTomeletObj& object) { return object.name() == name; });
    };
    // The chain the Tab key walks, as far as it stops at an object.
    std::vector<std::string> visited;
    TTomeletObj* first = named("First");
    // Walks Qt's focus chain from just after First until it wraps back to First, keeping only
    // objects that accept Tab focus.
    for (QWidget* next = first->nextInFocusChain(); next != first; next = next->nextInFocusChain())
        if (auto* object = dynamic_cast<TTomeletObj*>(next);
            object && (object->focusPolicy() & Qt::TabFocus))
            visited.push_back(object->name());
    visited.insert(visited.begin(), first->name());
    EXPECT_EQ(visited, (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST_F(ObjectBaseTest, HotKeysClickTheFirstVisibleEnabledButtonOfThePageThenOfTheMaster) {
    const auto hotButton = [this](std::string name, QPoint at, std::string action) {
        ObjectDefinition button =
            definition(ObjectType::PushButton, std::move(name), QRect(at, QSize(60, 20)));
        // The hot key is stored as decimal text of the same integer that shortcutOf produces for
        // Ctrl+K.
        addKey(button, PublicationKey::HotKey, std::to_string(ShortcutBit::Ctrl | 'K'));
        addKey(button, PublicationKey::Action, std::move(action));
        return button;
    };
    ObjectDefinition hiddenFirst = hotButton("HiddenFirst", {0, 0}, "Hidden");
    hiddenFirst.visible = false;
    create(hiddenFirst);
    ObjectDefinition disabled = hotButton("Disabled", {0, 30}, "Disabled");
    disabled.enabled = false;
    create(disabled);
    // Master is created with create's second argument set to 0, and applyMasterPage(1) is then
    // called; the assertion below names it the master page's button.
    create(hotButton("Master", {0, 60}, "Master"), 0);
    pages_->applyMasterPage(1);

    QKeyEvent controlK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    const int shortcut = shortcutOf(controlK);
    EXPECT_EQ(shortcut, ShortcutBit::Ctrl | 'K');
    // No button holds Alt+K, so the key is not taken.
    EXPECT_FALSE(offerHotKey(*pages_, ShortcutBit::Alt | 'K'));
    ASSERT_TRUE(offerHotKey(*pages_, shortcut)) << "the master page's button takes it";
    // The click's action is run later, so the test polls until a run appears.
    ASSERT_TRUE(waitFor([this] { return !environment_.runs.empty(); }));
    EXPECT_EQ(environment_.runs[0].script, "Master");

    environment_.runs.clear();
    // A visible, enabled button on the page itself now takes the key ahead of the master page's
    // button.
    create(hotButton("Page", {0, 90}, "Page"));
    ASSERT_TRUE(offerHotKey(*pages_, shortcut));
    ASSERT_TRUE(waitFor([this] { return !environment_.runs.empty(); }));
    EXPECT_EQ(environment_.runs[0].script, "Page");
}

} // namespace
} // namespace tomelet::testing
