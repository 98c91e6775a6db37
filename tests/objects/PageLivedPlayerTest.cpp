/*
 * Tests the base that makes and drops an object's player window over a page's life. CountingPlayer
 * fills in the base's hooks for making, dropping, window lookup and page showing, and counts each
 * call. The tests drive page enter and leave, partial and full repaints, host notifications and
 * focus, then check which hooks the base called. MadeWhen picks the moment of making: on entering
 * the page, or on the first full repaint while the object is visible.
 */
#include "objects/core/PageLivedPlayer.h"

#include "tests/support/ObjectFixture.h"

#include <memory>

namespace tomelet::testing {
namespace {

using MadeWhen = PageLivedPlayer::MadeWhen;

// A player that is a plain widget, counting what its object is asked to do with it.
class CountingPlayer final : public PageLivedPlayer {
public:
    // With canMake false, createPlayer only records an error, so the path where no player can be
    // made can be tested.
    CountingPlayer(QWidget* parent, ObjectEnvironment& environment, MadeWhen madeWhen, bool canMake)
        : PageLivedPlayer(parent, ObjectType::MediaPlayer, environment, madeWhen),
          canMake_(canMake) {}

    // Counts successful makes, actual drops and calls of pageShown.
    int made = 0;
    int dropped = 0;
    int shown = 0;

    // Public wrappers let the tests read the base's protected window lookup and showing state.
    QWidget* livingPlayer() const { return playerWindow(); }
    bool showing() const { return playerShowing(); }

protected:
    QWidget* playerWindow() const override { return window_.get(); }
    // A failed make returns before counting, so `made` counts only windows that were made.
    void createPlayer() override {
        if (!canMake_) {
            setPlayerError("No player can be made here.");
            return;
        }
        ++made;
        // The window is a child of this object. StrongFocus lets focusByScript pass focus into it.
        window_ = std::make_unique<QWidget>(this);
        window_->setFocusPolicy(Qt::StrongFocus);
    }
    void destroyPlayer() override {
        // Only a window that existed is counted, so dropping after a failed make leaves `dropped`
        // at 0.
        if (window_) ++dropped;
        window_.reset();
    }
    void pageShown() override { ++shown; }

private:
    const bool canMake_;
    std::unique_ptr<QWidget> window_;
};

class PageLivedPlayerTest : public ObjectFixture {
protected:
    // The player is a child of the page, placed at 10,10 with a size of 100 x 80, and initialised
    // before the test uses it.
    CountingPlayer& player(MadeWhen madeWhen, bool canMake = true) {
        auto* made = new CountingPlayer(&page(), environment_, madeWhen, canMake);
        made->setGeometry(10, 10, 100, 80);
        made->ObjInit();
        return *made;
    }
};

// handle() is 0 while no player lives and non-zero while one does. A second enter makes nothing
// new. A repaint with a rectangle is partial and does not call pageShown; std::nullopt is the
// page's full showing, which does.
TEST_F(PageLivedPlayerTest, APlayerMadeOnEnteringLivesUntilThePageIsLeftAndComesBackNew) {
    CountingPlayer& object = player(MadeWhen::PageEntered);
    EXPECT_EQ(object.livingPlayer(), nullptr);
    EXPECT_EQ(object.handle(), 0u);

    object.ObjPageEnter();
    ASSERT_NE(object.livingPlayer(), nullptr);
    EXPECT_NE(object.handle(), 0u);
    EXPECT_TRUE(object.showing());
    object.ObjPageEnter();
    EXPECT_EQ(object.made, 1);
    // Only the page's first showing opens what it plays, not a repainted part of it.
    object.ObjRepaint(QRect(0, 0, 5, 5));
    EXPECT_EQ(object.shown, 0);
    object.ObjRepaint(std::nullopt);
    EXPECT_EQ(object.shown, 1);

    object.ObjPageLeave();
    EXPECT_EQ(object.livingPlayer(), nullptr);
    EXPECT_EQ(object.dropped, 1);
    EXPECT_EQ(object.handle(), 0u);
    EXPECT_FALSE(object.showing());
    // A page away is not shown: nothing is opened for it.
    object.ObjRepaint(std::nullopt);
    EXPECT_EQ(object.shown, 1);

    object.ObjPageEnter();
    object.ObjRepaint(std::nullopt);
    EXPECT_EQ(object.made, 2);
    EXPECT_EQ(object.shown, 2);
}

// A hidden object gets no player, whether on enter or on a full repaint. Once it is visible, a
// partial repaint still makes none. After the page is left, the next full repaint makes a new
// player and shows it again, with no enter in between.
TEST_F(PageLivedPlayerTest, APlayerMadeWhenSeenWaitsForTheObjectToShow) {
    CountingPlayer& object = player(MadeWhen::ObjectSeen);
    object.setVisibleState(false);
    object.ObjPageEnter();
    EXPECT_EQ(object.made, 0);
    object.ObjRepaint(std::nullopt);
    EXPECT_EQ(object.made, 0);

    object.setVisibleState(true);
    object.ObjRepaint(QRect(0, 0, 5, 5));
    EXPECT_EQ(object.made, 0);
    object.ObjRepaint(std::nullopt);
    ASSERT_NE(object.livingPlayer(), nullptr);
    EXPECT_EQ(object.shown, 1);
    // A living player keeps what it shows when the page is shown again.
    object.ObjRepaint(std::nullopt);
    EXPECT_EQ(object.made, 1);
    EXPECT_EQ(object.shown, 1);

    object.ObjPageLeave();
    EXPECT_EQ(object.livingPlayer(), nullptr);
    object.ObjRepaint(std::nullopt);
    EXPECT_EQ(object.made, 2);
    EXPECT_EQ(object.shown, 2);
}

// PublicationClosing is the only code in the list that drops the player. Each object is deleted at
// the end of its case so the next case starts alone.
TEST_F(PageLivedPlayerTest, OnlyClosingThePublicationDropsThePlayerOfAShownPage) {
    struct Case {
        int code;
        bool dropped;
    };
    const Case cases[] = {
        {0, false}, {1, false}, {2, false}, {PublicationClosing, true}, {4, false}};
    for (const Case& current : cases) {
        SCOPED_TRACE(current.code);
        CountingPlayer& object = player(MadeWhen::PageEntered);
        object.ObjPageEnter();
        object.ObjHostNotify(current.code);
        EXPECT_EQ(object.livingPlayer() == nullptr, current.dropped);
        EXPECT_EQ(object.dropped, current.dropped ? 1 : 0);
        delete &object;
    }
}

// When making fails, the base keeps the error text and handle() stays 0. A full repaint still
// calls pageShown, focus finds nothing to enter, and leaving drops nothing.
TEST_F(PageLivedPlayerTest, WithoutAPlayerTheReasonStaysAndThePageStillHearsItIsShown) {
    CountingPlayer& object = player(MadeWhen::PageEntered, false);
    object.ObjPageEnter();
    EXPECT_EQ(object.livingPlayer(), nullptr);
    EXPECT_EQ(object.playerError(), "No player can be made here.");
    EXPECT_EQ(object.handle(), 0u);
    // The class tells the user why nothing plays when the page shows.
    object.ObjRepaint(std::nullopt);
    EXPECT_EQ(object.shown, 1);
    object.focusByScript();
    EXPECT_EQ(object.focusWidget(), nullptr);
    object.ObjPageLeave();
    EXPECT_EQ(object.dropped, 0);

    CountingPlayer& seen = player(MadeWhen::ObjectSeen, false);
    // Without an enter, a full repaint tries to make the player, which sets the error, but it does
    // not call pageShown.
    seen.ObjRepaint(std::nullopt);
    EXPECT_EQ(seen.shown, 0);
    EXPECT_FALSE(seen.playerError().empty());
}

TEST_F(PageLivedPlayerTest, FocusGoesIntoTheLivingPlayer) {
    CountingPlayer& object = player(MadeWhen::PageEntered);
    object.ObjPageEnter();
    object.focusByScript();
    // focusByScript puts focus on the window made by createPlayer.
    EXPECT_EQ(object.livingPlayer()->window()->focusWidget(), object.livingPlayer());
}

} // namespace
} // namespace tomelet::testing
