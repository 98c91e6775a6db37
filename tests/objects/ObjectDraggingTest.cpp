/*
 * Tests ObjectDragging through a 40 x 40 polygon "piece" on the TextFixture page, covering the
 * click-versus-drag threshold, clamping to the holder, the choice among drop targets, the drop
 * script's variables, hiding and raising, deletion during the drop script, and dragging text. The
 * fixture's helpers turn page points into points of whichever widget currently gets the mouse: the
 * object until a drag starts, then its drag image. Clicks and drops are told apart through
 * environment_.runs, and the onRun hook lets a test read or assign variables while the drop script
 * is running.
 */
#include "objects/core/ObjectDragging.h"

#include "objects/core/ObjectTree.h"
#include "objects/shapes/TTomeletPolygon.h"
#include "tests/support/TextFixture.h"

namespace tomelet::testing {
namespace {

// A 40 x 40 piece at 10,10 on a 400 x 300 page, dragged by a mouse the test moves; targets
// beside it.
class ObjectDraggingTest : public TextFixture {
protected:
    // Also sets click and right-click actions, so a run list shows whether a gesture counted as a
    // click or as a drop.
    TTomeletPolygon& piece(int dragMode, std::string targets = {}, std::string dropAction = {}) {
        ObjectDefinition made = definition(ObjectType::Polygon, "Piece", {10, 10, 40, 40});
        made.fillColour = 0x0000FF;
        addKey(made, PublicationKey::DragMode, std::to_string(dragMode));
        addKey(made, PublicationKey::DropTarget, std::move(targets));
        addKey(made, PublicationKey::DropAction, std::move(dropAction));
        addKey(made, PublicationKey::Action, "Clicked");
        addKey(made, PublicationKey::RightClickAction, "RightClicked");
        return create<TTomeletPolygon>(made);
    }

    // A variable's value by its bracketed name.
    std::string lookUp(const std::string& reference) {
        // Strips the first and last characters, so "[DropX]" looks up DropX.
        return environment_.variables().LookupVariable(reference.substr(1, reference.size() - 2));
    }

    TTomeletObj& target(std::string name, QRect geometry) {
        return create(definition(ObjectType::Rectangle, std::move(name), geometry));
    }

    // Mouse events go to the object until a drag starts, then to its picture, which holds the
    // mouse; points are page points.
    static QWidget& receiver(TTomeletPolygon& object) {
        // DragImage is null until a drag has started.
        QWidget* image = object.dragging().DragImage();
        return image ? *image : object;
    }
    void pressAt(TTomeletPolygon& object, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        press(object, object.mapFrom(&page(), at), button);
    }
    void moveAt(TTomeletPolygon& object, QPoint at) {
        QWidget& to = receiver(object);
        moveTo(to, to.mapFrom(&page(), at));
    }
    void releaseAt(TTomeletPolygon& object, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QWidget& to = receiver(object);
        release(to, to.mapFrom(&page(), at), button);
    }
    // Grabs the piece 5,5 inside its corner and lets it go with that corner at `landing`.
    void dragPiece(TTomeletPolygon& object, QPoint landing) {
        // Press and release keep the same 5,5 offset, so the corner lands exactly at landing; for
        // example, landing 130,110 is released at 135,115.
        pressAt(object, object.pos() + QPoint(5, 5));
        moveAt(object, landing + QPoint(5, 5));
        releaseAt(object, landing + QPoint(5, 5));
    }
};

TEST_F(ObjectDraggingTest, AMoveOfLessThanThreePixelsIsAClickAndMoreIsADrag) {
    TTomeletPolygon& object = piece(DragModeBit::Draggable);
    pressAt(object, {20, 20});
    // A move of 2,2 from the press point starts no drag.
    moveAt(object, {22, 22});
    EXPECT_EQ(object.dragging().DragImage(), nullptr);
    releaseAt(object, {22, 22});
    // The right button gives a second, separate click run with its own source.
    pressAt(object, {20, 20}, Qt::RightButton);
    releaseAt(object, {20, 20}, Qt::RightButton);
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 2u);
    EXPECT_EQ(environment_.runs[0].script, "Clicked");
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::Click);
    EXPECT_EQ(environment_.runs[1].script, "RightClicked");
    EXPECT_EQ(environment_.runs[1].source, ObjectSource::RightClick);
    EXPECT_EQ(object.pos(), QPoint(10, 10));

    pressAt(object, {20, 20});
    // A move of 3 pixels on one axis starts the drag.
    moveAt(object, {23, 20});
    ASSERT_NE(object.dragging().DragImage(), nullptr);
    // The picture follows the mouse; the object moves only when dropped.
    EXPECT_EQ(object.dragging().DragImage()->pos(), QPoint(13, 10));
    EXPECT_EQ(object.pos(), QPoint(10, 10));
    releaseAt(object, {23, 20});
    processPosted();
    EXPECT_EQ(object.pos(), QPoint(13, 10));
    EXPECT_EQ(object.dragging().DragImage(), nullptr);
    // The drag adds no click run, so the count stays at 2.
    EXPECT_EQ(environment_.runs.size(), 2u);
}

TEST_F(ObjectDraggingTest, TheObjectNeverLeavesItsHolder) {
    TTomeletPolygon& object = piece(DragModeBit::Draggable);
    const struct {
        QPoint landing;
        QPoint kept;
    } cases[] = {{{1000, 1000}, {360, 260}}, {{-50, 100}, {0, 100}}, {{200, -9}, {200, 0}}};
    for (const auto& c : cases) {
        pressAt(object, object.pos() + QPoint(5, 5));
        moveAt(object, c.landing + QPoint(5, 5));
        ASSERT_NE(object.dragging().DragImage(), nullptr);
        EXPECT_EQ(object.dragging().DragImage()->pos(), c.kept);
        releaseAt(object, c.landing + QPoint(5, 5));
        EXPECT_EQ(object.pos(), c.kept);
    }
}

TEST_F(ObjectDraggingTest, TheTargetOverlappedMostTakesTheObjectInside) {
    const struct {
        QPoint landing;
        QPoint landed; // where the piece ends up; its start when refused
    } cases[] = {
        {{130, 110}, {120, 110}}, // A 30 x 40, B 20 x 40: pushed inside A
        {{160, 110}, {160, 110}}, // only B
        {{300, 250}, {10, 10}},   // none: refused
    };
    for (const auto& c : cases) {
        // Targets are separated by "|"; "Missing" names no object and "targetb" still matches
        // TargetB, as the second case shows.
        TTomeletPolygon& object = piece(DragModeBit::DropOnTargets, "TargetA|Missing|targetb");
        target("TargetA", {100, 100, 60, 60});
        target("TargetB", {150, 100, 100, 100});
        dragPiece(object, c.landing);
        EXPECT_EQ(object.pos(), c.landed) << c.landing.x() << "," << c.landing.y();
        // Deletes every object so each case starts from a fresh page.
        qDeleteAll(directObjects(page()));
    }
}

TEST_F(ObjectDraggingTest, TheDropScriptSeesTheDropAndMayChangeIt) {
    struct Case {
        const char* name;
        QPoint landing;
        std::map<std::string, std::string> seen;
        std::map<std::string, std::string> answer; // what the script assigns
        QPoint landed;
    };
    const Case cases[] = {
        {"refused, accepted anyway",
         {300, 250},
         {{"[DropAccept]", "False"}, {"[DropX]", "300"}, {"[DropY]", "250"}, {"[DropTarget]", ""}},
         {{"[DropAccept]", "true"}, {"[DropX]", "5"}, {"[DropY]", "6"}},
         {5, 6}},
        {"accepted, refused",
         {110, 110},
         {{"[DropAccept]", "True"},
          {"[DropX]", "110"},
          {"[DropY]", "110"},
          {"[DropTarget]", "TargetA"}},
         {{"[DropAccept]", "No"}},
         {10, 10}},
        {"landing point not a number",
         {100, 100},
         {{"[DropAccept]", "True"},
          {"[DropX]", "100"},
          {"[DropY]", "100"},
          {"[DropTarget]", "TargetA"}},
         {{"[DropX]", "left"}, {"[DropY]", "115"}},
         {100, 115}},
    };
    for (const Case& c : cases) {
        TTomeletPolygon& object = piece(DragModeBit::DropOnTargets, "TargetA", "OnDrop");
        target("TargetA", {100, 100, 60, 60});
        std::map<std::string, std::string> seen;
        environment_.runs.clear();
        // Reads the drop variables as the script begins, then assigns the case's answer to
        // override the drop.
        environment_.onRun = [&](const ObjectScriptRun& run) {
            for (const auto& [name, value] : c.seen)
                seen[name] = lookUp(name);
            EXPECT_EQ(run.flags, ObjectRunFlag::RefusesPageChange);
            EXPECT_EQ(run.source, ObjectSource::Dropped);
            for (const auto& [name, value] : c.answer)
                environment_.variables().SetVariable(name, value);
        };
        dragPiece(object, c.landing);
        ASSERT_EQ(environment_.runs.size(), 1u) << c.name;
        EXPECT_EQ(seen, c.seen) << c.name;
        EXPECT_EQ(object.pos(), c.landed) << c.name;
        // After the drop every drop variable reads as empty again.
        for (const auto& [name, value] : c.seen)
            EXPECT_EQ(lookUp(name), "") << c.name << name;
        environment_.onRun = {};
        qDeleteAll(directObjects(page()));
    }
}

TEST_F(ObjectDraggingTest, WithoutTargetsTheObjectUnderTheMouseIsTheTarget) {
    TTomeletPolygon& object = piece(DragModeBit::Draggable, "", "OnDrop");
    target("Below", {200, 200, 50, 50});
    std::string seen;
    // With no target list, the drop at 215,205 falls inside Below (200 to 250), which is reported
    // as the target.
    environment_.onRun = [&](const ObjectScriptRun&) { seen = lookUp("[DropTarget]"); };
    dragPiece(object, {210, 200});
    EXPECT_EQ(seen, "Below");
    EXPECT_EQ(object.pos(), QPoint(210, 200));
}

TEST_F(ObjectDraggingTest, HiddenWhileDraggedAndBroughtToFrontWhenDropped) {
    TTomeletPolygon& object = piece(DragModeBit::DropOnTargets | DragModeBit::ToFrontAfterDrop |
                                        DragModeBit::HiddenWhileDragged,
                                    "TargetA");
    target("TargetA", {100, 100, 60, 60});
    for (const QPoint landing : {QPoint(300, 250), QPoint(110, 110)}) {
        pressAt(object, object.pos() + QPoint(5, 5));
        moveAt(object, landing + QPoint(5, 5));
        // The piece is hidden in Qt terms during the drag while its own VisibleState stays true.
        EXPECT_TRUE(object.isHidden());
        EXPECT_TRUE(object.VisibleState());
        releaseAt(object, landing + QPoint(5, 5));
        // It is shown again after both the refused drop at 300,250 and the accepted one.
        EXPECT_FALSE(object.isHidden());
    }
    EXPECT_EQ(object.pos(), QPoint(110, 110));
    // After the accepted drop the piece is last among the page's direct objects.
    EXPECT_EQ(directObjects(page()).back(), &object);
}

TEST_F(ObjectDraggingTest, ADropScriptThatEndsTheObjectEndsTheDrop) {
    TTomeletPolygon* object = &piece(DragModeBit::Draggable, "", "Close");
    // The drop script deletes the piece; after posted events are processed the page must hold no
    // direct objects.
    environment_.onRun = [&](const ObjectScriptRun&) { delete object; };
    dragPiece(*object, {100, 100});
    processPosted();
    EXPECT_TRUE(directObjects(page()).empty());
}

TEST_F(ObjectDraggingTest, TextIsDraggedByItsTextAndClickedWhereItDoesNotMove) {
    ObjectDefinition made = textDefinition(ObjectType::Text, "Label", {10, 10, 100, 30});
    addKey(made, PublicationKey::Text, "Drag me");
    addKey(made, PublicationKey::DragMode, "1");
    addKey(made, PublicationKey::Action, "Clicked");
    auto& label = shown<TTomeletText>(made);
    // A text object gets its mouse events through the label's viewport rather than the object
    // itself.
    QWidget& viewport = *label.WPLabel()->viewport();
    press(viewport, {5, 5});
    // A 1-pixel move is a click and gives the one run checked below.
    moveTo(viewport, {6, 6});
    release(viewport, {6, 6});
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 1u);
    press(viewport, {5, 5});
    moveTo(viewport, {45, 25});
    ASSERT_TRUE(label.dragging().dragging());
    QWidget& image = *label.dragging().DragImage();
    // The release goes to the drag image at the same global point as 45,25 in the viewport.
    release(image, image.mapFromGlobal(viewport.mapToGlobal(QPoint(45, 25))));
    // The label moves by the drag of 40,20 from 10,10.
    EXPECT_EQ(label.pos(), QPoint(50, 30));
    processPosted();
    EXPECT_EQ(environment_.runs.size(), 1u);
}

} // namespace
} // namespace tomelet::testing
