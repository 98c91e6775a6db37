/*
 * Tests how groups and containers look after the objects they hold. Notifications, variable
 * changes and enabled state pass down to held objects, anchored children dock inside the border
 * and margins, and size and hover scripts run only under the right conditions. Each test builds an
 * ObjectDefinition tree, creates it on the fixture's page, finds objects by name in the widget
 * tree and checks their geometry, their state, rendered pixels or environment_.runs, where script
 * runs are recorded. Script runs triggered by resizing are posted, so those checks call
 * processPosted before reading runs.
 */
#include "objects/core/ObjectTree.h"
#include "objects/groups/AnchorLayout.h"
#include "objects/groups/PageAlignment.h"
#include "objects/groups/TTomeletContainer.h"
#include "objects/groups/TTomeletGroup.h"
#include "objects/inputs/TTomeletEditField.h"
#include "tests/support/ObjectFixture.h"

#include <functional>

namespace tomelet::testing {
namespace {

// An object that notes every notification it hears.
class ProbeObject final : public TTomeletObj {
public:
    // Made as a Rectangle, and every notification override only appends a token to heard, so a
    // test can read which notifications arrived and in what order.
    ProbeObject(QWidget* parent, ObjectEnvironment& environment)
        : TTomeletObj(parent, ObjectType::Rectangle, environment) {}

    void ObjInit() override { heard += "init "; }
    // A missing value is recorded as "?", so a test can tell whether the value survived
    // forwarding.
    void ObjVarChanged(std::string_view name, std::optional<std::string_view> value) override {
        heard += "var:" + std::string(name) + "=" + std::string(value.value_or("?")) + " ";
    }
    void ObjPageLeave() override { heard += "leave "; }
    void ObjPageEnter() override { heard += "enter "; }
    // Records whether an area came with the repaint, so a test can see that the optional passed
    // through the holders intact.
    void ObjRepaint(const std::optional<QRect>& area) override {
        heard += area ? "repaint-area " : "repaint ";
    }
    void ObjLayout() override { heard += "layout "; }
    void ObjParentResized() override { heard += "parent-resized "; }
    void ObjHostNotify(int code) override { heard += "host:" + std::to_string(code) + " "; }

    std::string heard;
};

class ContainerTest : public ObjectFixture {
protected:
    // A borderless filled rectangle; 0xFF0000 is blue in the low-byte-red packing, as the group
    // rendering test expects. An anchor of 0 leaves the definition's own anchor, which leaves the
    // object undocked, as "Free" shows.
    static ObjectDefinition box(std::string name, QRect geometry, int anchor = 0) {
        ObjectDefinition result = definition(ObjectType::Rectangle, std::move(name), geometry);
        result.fillColour = 0xFF0000;
        result.lineWidth = 0;
        if (anchor) result.anchor = anchor;
        return result;
    }

    // lineWidth is the border width, and docking keeps children inside it.
    static ObjectDefinition container(std::string name, QRect geometry, int lineWidth = 0) {
        ObjectDefinition result = definition(ObjectType::Container, std::move(name), geometry);
        result.lineWidth = lineWidth;
        return result;
    }

    // Throws when no object has the name, so a mistyped or missing object fails the test instead
    // of being dereferenced as null.
    TTomeletObj& named(const QWidget& holder, std::string_view name) {
        TTomeletObj* found =
            findInTree(holder, [&](TTomeletObj& object) { return object.name() == name; });
        if (!found) throw std::runtime_error("no object " + std::string(name));
        return *found;
    }
    // Searches the fixture's current page.
    TTomeletObj& named(std::string_view name) { return named(page(), name); }
};

// Page > group "Outer" > container "Middle" > group "Inner" > probe "Deep", and a probe
// "Near" directly in "Outer": what reaches the group reaches both.
TEST_F(ContainerTest, NotificationsReachEveryObjectThroughNestedHolders) {
    ObjectDefinition inner = definition(ObjectType::Group, "Inner", {5, 5, 50, 50});
    ObjectDefinition middle = container("Middle", {10, 10, 100, 100}, 1);
    middle.children.push_back(inner);
    ObjectDefinition outer = definition(ObjectType::Group, "Outer", {20, 20, 200, 200});
    outer.children.push_back(middle);
    auto& top = create<TTomeletGroup>(outer);
    // Both probes are added as child widgets after loading, one inside the nested group and one
    // directly in the top group, so they join the tree without any definition.
    auto* deep = new ProbeObject(&named("Inner"), environment_);
    auto* near = new ProbeObject(&top, environment_);

    struct Case {
        const char* notification;
        std::function<void(TTomeletObj&)> send;
        const char* heard;
    };
    const std::vector<Case> cases = {
        {"ObjInit", [](TTomeletObj& o) { o.ObjInit(); }, "init "},
        {"ObjVarChanged", [](TTomeletObj& o) { o.ObjVarChanged("[NAME]", "Ann"); },
         "var:[NAME]=Ann "},
        {"ObjPageLeave", [](TTomeletObj& o) { o.ObjPageLeave(); }, "leave "},
        {"ObjPageEnter", [](TTomeletObj& o) { o.ObjPageEnter(); }, "enter "},
        {"ObjRepaint shown", [](TTomeletObj& o) { o.ObjRepaint(std::nullopt); }, "repaint "},
        {"ObjRepaint area", [](TTomeletObj& o) { o.ObjRepaint(QRect(0, 0, 5, 5)); },
         "repaint-area "},
        {"ObjLayout", [](TTomeletObj& o) { o.ObjLayout(); }, "layout "},
        {"ObjParentResized", [](TTomeletObj& o) { o.ObjParentResized(); }, "parent-resized "},
        {"ObjHostNotify", [](TTomeletObj& o) { o.ObjHostNotify(3); }, "host:3 "},
    };
    // The records are cleared for each case so that a failure names a single notification. Each
    // notification goes to the top group only, so a probe hearing it shows that the group and the
    // container forwarded it.
    for (const Case& each : cases) {
        deep->heard.clear();
        near->heard.clear();
        each.send(top);
        EXPECT_EQ(deep->heard, each.heard) << each.notification << " (nested three deep)";
        EXPECT_EQ(near->heard, each.heard) << each.notification << " (directly in the group)";
    }
}

// The field sits two holders down, inside a container inside a group.
TEST_F(ContainerTest, AVariableChangeReachesAnEditFieldInAContainerInAGroup) {
    ObjectDefinition field = definition(ObjectType::EditField, "Field", {2, 2, 80, 20});
    addKey(field, PublicationKey::VariableName, "[Name]");
    ObjectDefinition holder = container("Holder", {10, 10, 100, 50});
    holder.children.push_back(field);
    ObjectDefinition group = definition(ObjectType::Group, "Group", {0, 0, 200, 100});
    group.children.push_back(holder);
    create(group);
    // Turns on the forwarding of variable changes before the variable is set.
    broadcastVariableChanges();
    environment_.variables().SetVariable("[Name]", "Ann");
    EXPECT_EQ(dynamic_cast<TTomeletEditField&>(named("Field")).text(), "Ann");
}

// After the holder is enabled again, "Alone" is enabled too, although it was disabled on its own
// beforehand. Enabling a holder therefore sets each held object's state rather than restoring the
// earlier one.
TEST_F(ContainerTest, EnablingAHolderGivesEveryHeldObjectItsState) {
    ObjectDefinition holder = container("Holder", {0, 0, 100, 100});
    holder.children.push_back(box("Nested", {0, 0, 10, 10}));
    ObjectDefinition group = definition(ObjectType::Group, "Group", {0, 0, 200, 200});
    group.children.push_back(box("Own", {0, 0, 10, 10}));
    group.children.push_back(box("Alone", {20, 0, 10, 10}));
    group.children.push_back(holder);
    TTomeletObj& top = create(group);
    named("Alone").setEnabledState(false);

    top.setEnabledState(false);
    for (const char* name : {"Own", "Alone", "Holder", "Nested"}) {
        EXPECT_FALSE(named(name).EnabledState()) << name;
        EXPECT_FALSE(named(name).isEnabled()) << name;
    }
    top.setEnabledState(true);
    for (const char* name : {"Own", "Alone", "Holder", "Nested"}) {
        EXPECT_TRUE(named(name).EnabledState()) << name << " enabled with its holder";
        EXPECT_TRUE(named(name).isEnabled()) << name;
    }
}

// The member at (50, 50) inside a group at (10, 10) covers page pixels 60..69. The group's corner
// pixel and a pixel inside the group but outside the member must stay white even with a fill
// colour and a border width of 3.
TEST_F(ContainerTest, AGroupDrawsNothingOfItsOwnWhateverItsKeysSay) {
    ObjectDefinition group = definition(ObjectType::Group, "Group", {10, 10, 100, 100});
    group.fillColour = 0x0000FF;
    group.fillPattern = 0;
    group.lineWidth = 3;
    group.children.push_back(box("Member", {50, 50, 10, 10}));
    create(group);
    const QImage page = render();
    EXPECT_EQ(page.pixelColor(10, 10), QColor(Qt::white)) << "no border";
    EXPECT_EQ(page.pixelColor(40, 40), QColor(Qt::white)) << "no fill";
    EXPECT_EQ(page.pixelColor(65, 65), QColor(Qt::blue)) << "the member shows";
}

// Border 2 plus horizontal margin 10 puts the left edge at x 12 and the inclusive right edge at
// 200 - 1 - 12 = 187. Border 2 plus vertical margin 5 gives y 7 to 100 - 1 - 7 = 92.
TEST_F(ContainerTest, AnchoredChildrenDockInsideBorderAndMargins) {
    ObjectDefinition framed = container("Framed", {0, 0, 200, 100}, 2);
    addKey(framed, PublicationKey::VerticalMargin, "5");
    addKey(framed, PublicationKey::HorizontalMargin, "10");
    framed.children.push_back(box("Fill", {0, 0, 1, 1}, 5));
    auto& holder = create<TTomeletContainer>(framed);
    EXPECT_EQ(named("Fill").geometry(), QRect(QPoint(12, 7), QPoint(187, 92)));

    // A new margin, a new border width and a new size dock the child again.
    holder.setHorzMargin(0);
    // With no horizontal margin the child spans 200 - 2 * 2 = 196, and the height stays 100 - 2 *
    // 2 - 2 * 5 = 86.
    EXPECT_EQ(named("Fill").geometry(), QRect(2, 7, 196, 86));
    ObjectLook look = holder.look();
    look.lineWidth = 0;
    holder.setLook(look);
    // With no border, only the vertical margin remains: y 5 and height 100 - 10 = 90.
    EXPECT_EQ(named("Fill").geometry(), QRect(0, 5, 200, 90));
    holder.placeAt(QRect(0, 0, 150, 60));
    // The new 150 by 60 size docks the child again: width 150 and height 60 - 10 = 50.
    EXPECT_EQ(named("Fill").geometry(), QRect(0, 5, 150, 50));
}

TEST_F(ContainerTest, DockingPassesTopBottomLeftRightThenClient) {
    ObjectDefinition holder = container("Holder", {0, 0, 200, 100});
    // Written in an order unlike the passes: the passes decide, then position on the edge.
    holder.children.push_back(box("Client", {0, 0, 5, 5}, 5));
    holder.children.push_back(box("Right", {0, 0, 40, 5}, 4));
    holder.children.push_back(box("Left", {0, 0, 30, 5}, 3));
    holder.children.push_back(box("Bottom", {0, 0, 5, 20}, 2));
    holder.children.push_back(box("LowerTop", {0, 50, 5, 15}, 1));
    holder.children.push_back(box("UpperTop", {0, 0, 5, 10}, 1));
    holder.children.push_back(box("Free", {3, 4, 5, 6}));
    auto& docked = create<TTomeletContainer>(holder);
    pages_->show();

    struct Expected {
        const char* name;
        QRect geometry;
    };
    // UpperTop (y 0) takes the top strip before LowerTop (y 50), together 10 + 15 = 25 high.
    // Bottom takes 100 - 20 = 80 onward, Left and Right share the 80 - 25 = 55 between them, Right
    // starts at 200 - 40 = 160, and Client gets 200 - 30 - 40 = 130.
    const std::vector<Expected> layout = {
        {"UpperTop", {0, 0, 200, 10}}, {"LowerTop", {0, 10, 200, 15}},
        {"Bottom", {0, 80, 200, 20}},  {"Left", {0, 25, 30, 55}},
        {"Right", {160, 25, 40, 55}},  {"Client", {30, 25, 130, 55}},
        {"Free", {3, 4, 5, 6}},
    };
    const auto check = [&](const char* when) {
        for (const Expected& each : layout)
            EXPECT_EQ(named(each.name).geometry(), each.geometry) << each.name << " " << when;
    };
    check("after loading");
    // Placing the container at its own rectangle docks everything again, and the layout must come
    // out the same.
    docked.placeAt(QRect(0, 0, 200, 100));
    check("after docking again");

    // A hidden docked object gives its strip back; shown again, it takes it again.
    named("UpperTop").setVisibleState(false);
    // Without UpperTop's 10, LowerTop moves to y 0 and Client starts at y 15 with height 100 - 15
    // - 20 = 65.
    EXPECT_EQ(named("LowerTop").geometry(), QRect(0, 0, 200, 15));
    EXPECT_EQ(named("Client").geometry(), QRect(30, 15, 130, 65));
    named("UpperTop").setVisibleState(true);
    check("after showing again");

    // A docked object that grows pushes its neighbours.
    named("Bottom").placeAt(QRect(0, 80, 200, 30));
    // The 30-high Bottom is pulled back to the bottom edge at y 100 - 30 = 70, and Client shrinks
    // to 70 - 25 = 45.
    EXPECT_EQ(named("Bottom").geometry(), QRect(0, 70, 200, 30));
    EXPECT_EQ(named("Client").geometry(), QRect(30, 25, 130, 45));
}

TEST_F(ContainerTest, SizeScriptRunsOnLaterChangesOfSizeOnly) {
    ObjectDefinition holder = container("Holder", {0, 0, 100, 100});
    addKey(holder, PublicationKey::Action, "SetVar \"[Sized]\" \"1\"");
    holder.children.push_back(box("Fill", {0, 0, 1, 1}, 5));
    auto& sized = create<TTomeletContainer>(holder);
    pages_->show();
    // Posted events are processed so that a size script posted by loading or docking would have
    // shown up in runs.
    processPosted();
    EXPECT_TRUE(environment_.runs.empty()) << "loading and its docking run nothing";

    // A size change posts a run of the Action script with source 5, flags 0 and the container's
    // name.
    sized.placeAt(QRect(0, 0, 120, 100));
    EXPECT_TRUE(environment_.runs.empty()) << "deferred";
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(environment_.runs[0].source, 5);
    EXPECT_EQ(environment_.runs[0].flags, 0);
    EXPECT_EQ(environment_.runs[0].name, "Holder");

    // Moving the container without changing its size must not run the script again.
    sized.placeAt(QRect(10, 10, 120, 100));
    processPosted();
    EXPECT_EQ(environment_.runs.size(), 1u) << "moved, same size";

    // A disabled container runs no size script even when its size changes.
    sized.setEnabledState(false);
    sized.placeAt(QRect(0, 0, 90, 90));
    processPosted();
    EXPECT_EQ(environment_.runs.size(), 1u) << "disabled";
}

TEST_F(ContainerTest, SizeScriptOfAContainerOnAPageNotOnShow) {
    ObjectDefinition holder = container("Holder", {0, 0, 100, 100});
    addKey(holder, PublicationKey::Action, "Sized");
    holder.children.push_back(box("Fill", {0, 0, 1, 1}, 5));
    auto& sized = create<TTomeletContainer>(holder);
    // Placing a container before its page is shown docks its child at once and runs the size
    // script once posted events are processed. Showing the page later must not run it a second
    // time.
    sized.placeAt(QRect(0, 0, 50, 40));
    EXPECT_EQ(named("Fill").geometry(), QRect(0, 0, 50, 40)) << "docked before the page shows";
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 1u);
    pages_->show();
    processPosted();
    EXPECT_EQ(environment_.runs.size(), 1u) << "showing the page does not run it twice";
}

TEST_F(ContainerTest, HoverScriptsRunWhileTheContainerIsEnabled) {
    ObjectDefinition holder = container("Holder", {0, 0, 100, 100});
    addKey(holder, PublicationKey::EnterAction, "In");
    addKey(holder, PublicationKey::ExitAction, "Out");
    auto& hovered = create<TTomeletContainer>(holder);
    enter(hovered);
    leave(hovered);
    ASSERT_EQ(environment_.runs.size(), 2u);
    EXPECT_EQ(environment_.runs[0].script, "In");
    // The enter script runs with source 3 and flags 4, and the exit script with source 4.
    EXPECT_EQ(environment_.runs[0].source, 3);
    EXPECT_EQ(environment_.runs[0].flags, 4);
    EXPECT_EQ(environment_.runs[1].source, 4);

    // While the container is disabled, neither hover script runs.
    hovered.setEnabledState(false);
    enter(hovered);
    leave(hovered);
    EXPECT_EQ(environment_.runs.size(), 2u);
}

// A container as a window on a longer strip: scripts scroll by moving the strip inside it,
// and only the part inside the container shows.
TEST_F(ContainerTest, AStripMovedInsideAContainerScrollsAndIsClippedToIt) {
    // Four 100-high bands; in the low-byte-red packing the colours are red, green, blue and yellow
    // from the top. Only the top 100 of the 400-high strip fit inside the 100 by 100 view.
    ObjectDefinition strip = definition(ObjectType::Group, "Strip", {0, 0, 100, 400});
    const std::vector<Colour> colours = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    for (int row = 0; row < 4; ++row) {
        ObjectDefinition band = box("Band" + std::to_string(row), {0, row * 100, 100, 100});
        band.fillColour = colours[std::size_t(row)];
        strip.children.push_back(band);
    }
    ObjectDefinition view = container("View", {50, 50, 100, 100});
    view.children.push_back(strip);
    create(view);

    // Page point (100, 100) is view point (50, 50), inside band 0, which is red. Page y 200 lies
    // below the view's bottom edge at 150.
    EXPECT_EQ(render().pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(render().pixelColor(100, 200), QColor(Qt::white)) << "below the container";

    // Moving the strip up by 200 brings band 2 to the view's top. Page y 60 is then strip y 210,
    // which is blue.
    named("Strip").placeAt(QRect(0, -200, 100, 400));
    const QImage scrolled = render();
    EXPECT_EQ(scrolled.pixelColor(100, 60), QColor(Qt::blue)) << "band 2 (FILLCOLOR 0xFF0000)";
    EXPECT_EQ(scrolled.pixelColor(100, 200), QColor(Qt::white)) << "band 3 stays clipped";
    EXPECT_EQ(scrolled.pixelColor(100, 20), QColor(Qt::white)) << "band 1 stays clipped";
    // The origin adds up along the chain: view (50, 50) + strip (0, -200) + band (0, 200) = (50,
    // 50). Band 0 now lies wholly above the view.
    EXPECT_EQ(named("Band2").PageOrigin(), QPoint(50, 50));
    EXPECT_FALSE(named("Band0").InVisibleArea());
}

// The page area starts 400 by 300, as the first expected geometries show. Banner takes the top 20
// and Body the remaining 300 - 20 = 280.
TEST_F(ContainerTest, PageObjectsDockInThePageAreaAsThePageChangesSize) {
    TTomeletBackground& background = page();
    create(box("Banner", {0, 0, 10, 20}, 1));
    create(box("Body", {0, 0, 10, 10}, 5));
    create(box("Free", {5, 50, 10, 10}));
    // Makes the page and page(0) follow changes of the page area.
    keepPageAligned(background);
    keepPageAligned(page(0));
    EXPECT_EQ(named("Banner").geometry(), QRect(0, 0, 400, 20));
    EXPECT_EQ(named("Body").geometry(), QRect(0, 20, 400, 280));

    pages_->resize(500, 350);
    pages_->setPageArea(QRect(0, 0, 500, 350));
    EXPECT_EQ(named("Banner").geometry(), QRect(0, 0, 500, 20));
    EXPECT_EQ(named("Body").geometry(), QRect(0, 20, 500, 330));
    EXPECT_EQ(named("Free").geometry(), QRect(5, 50, 10, 10));
}

// create with 0 places MasterBar on page(0). Once applyMasterPage(1) shows that page with page 1,
// Body docks in the 300 - 30 = 270 below the master's 30-high bar.
TEST_F(ContainerTest, MasterObjectsDockWithThePageThatShowsThem) {
    create(box("MasterBar", {0, 0, 10, 30}, 1), 0);
    create(box("Body", {0, 0, 10, 10}, 5));
    keepPageAligned(page(0));
    keepPageAligned(page());
    pages_->applyMasterPage(1);
    pages_->show();
    // The master object is found on page(0), not on the current page.
    EXPECT_EQ(named(page(0), "MasterBar").geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(named("Body").geometry(), QRect(0, 30, 400, 270)) << "below the master's bar";
}

// The publication text allows holders 256 deep; 255 nested containers, each docked to fill
// the one around it, with an edit field at the bottom.
TEST_F(ContainerTest, ContainersNested255DeepWork) {
    // The loop wraps from the innermost level outward, so "Level1" ends up outermost.
    constexpr int depth = 255;
    ObjectDefinition field = definition(ObjectType::EditField, "Deepest", {0, 0, 10, 10});
    field.anchor = 5;
    addKey(field, PublicationKey::VariableName, "[Deep]");
    ObjectDefinition nested = field;
    for (int level = depth; level >= 1; --level) {
        ObjectDefinition holder = container("Level" + std::to_string(level), {0, 0, 300, 200});
        // Only the outermost level keeps its own rectangle; every inner level fills the one around
        // it.
        holder.anchor = level == 1 ? 0 : 5;
        holder.children.push_back(std::move(nested));
        nested = std::move(holder);
    }
    auto& outermost = create<TTomeletContainer>(nested);
    pages_->show();
    broadcastVariableChanges();

    // With no borders the deepest field fills the whole chain, so it takes the outermost 300 by
    // 200.
    TTomeletObj& deepest = named("Deepest");
    EXPECT_EQ(deepest.geometry(), QRect(0, 0, 300, 200));
    environment_.variables().SetVariable("[Deep]", "bottom");
    EXPECT_EQ(dynamic_cast<TTomeletEditField&>(deepest).text(), "bottom");

    // A new size for the outermost container must dock all 255 levels again, so the field becomes
    // 120 by 80 at page (10, 10).
    outermost.placeAt(QRect(10, 10, 120, 80));
    EXPECT_EQ(deepest.geometry(), QRect(0, 0, 120, 80));
    EXPECT_EQ(deepest.PageOrigin(), QPoint(10, 10));
    outermost.setEnabledState(false);
    EXPECT_FALSE(deepest.EnabledState());
    // Disabling the outermost container reaches the bottom of the chain, and painting through
    // every level still yields an image.
    EXPECT_FALSE(render().isNull());
}

} // namespace
} // namespace tomelet::testing
