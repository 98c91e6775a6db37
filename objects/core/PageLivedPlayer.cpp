/*
 * Ties a player's life to page events. ObjPageEnter makes it for PageEntered objects, and a full
 * repaint makes it for visible ObjectSeen objects. Leaving the page and closing the publication
 * destroy it. pageActive_ holds between entering and leaving the page.
 */
#include "objects/core/PageLivedPlayer.h"

namespace tomelet {

PageLivedPlayer::PageLivedPlayer(QWidget* parent, ObjectType type, ObjectEnvironment& environment,
                                 MadeWhen madeWhen)
    : TTomeletObj(parent, type, environment), madeWhen_(madeWhen) {}

void PageLivedPlayer::ObjPageEnter() {
    if (madeWhen_ == MadeWhen::PageEntered && !playerWindow()) createPlayer();
    pageActive_ = true;
}

void PageLivedPlayer::ObjRepaint(const std::optional<QRect>& area) {
    TTomeletObj::ObjRepaint(area);
    // A repaint of part of the object does not count as the page showing; only a repaint without
    // an area goes on.
    if (area) return;
    if (madeWhen_ == MadeWhen::PageEntered) {
        // PageEntered objects hear pageShown on every full repaint while their page is active.
        if (pageActive_) pageShown();
        return;
    }
    // A hidden object makes no player: there is nothing to see it in.
    if (playerWindow() || !VisibleState()) return;
    // createPlayer can fail and leave no window, in which case pageShown is not called.
    createPlayer();
    if (playerWindow()) pageShown();
}

void PageLivedPlayer::ObjPageLeave() {
    pageActive_ = false;
    destroyPlayer();
}

void PageLivedPlayer::ObjHostNotify(int code) {
    TTomeletObj::ObjHostNotify(code);
    if (code == PublicationClosing) destroyPlayer();
}

void PageLivedPlayer::focusByScript() {
    if (QWidget* window = playerWindow()) window->setFocus();
}

std::uint32_t PageLivedPlayer::handle() const {
    // Without a living player the handle is 0.
    return playerWindow() ? TTomeletObj::handle() : 0;
}

} // namespace tomelet
