#pragma once

#include "objects/core/TTomeletObj.h"

#include <string>
#include <utility>

namespace tomelet {

// An object whose player (a web view, a media device) lives only while its page shows, so that
// pages away hold no engine, device or sound. The player is made when the page is entered, or,
// by a class that makes it only where it is seen, when the page is shown with the object
// visible; it goes when the page is left and when the publication closes. What scripts set
// while none lives stays with the object for the next player; what a command does without one
// is the class's own.
class PageLivedPlayer : public TTomeletObj {
public:
    // When the player is made.
    enum class MadeWhen {
        PageEntered,
        // The page is shown after its transition, with the object visible.
        ObjectSeen,
    };

    PageLivedPlayer(QWidget* parent, ObjectType type, ObjectEnvironment& environment,
                    MadeWhen madeWhen);

    // Why the last try made no player; empty when it made one.
    const std::string& playerError() const { return playerError_; }

    void ObjPageEnter() override;
    void ObjRepaint(const std::optional<QRect>& area) override;
    void ObjPageLeave() override;
    void ObjHostNotify(int code) override;
    void focusByScript() override;
    // Only a living player has a window for the number to stand for.
    std::uint32_t handle() const override;

protected:
    // The player's window while the player lives; none otherwise.
    virtual QWidget* playerWindow() const = 0;
    // Makes the player; where it cannot, leaves none and says why through setPlayerError.
    virtual void createPlayer() = 0;
    // Closes what plays and drops the player; nothing without one.
    virtual void destroyPlayer() = 0;
    // The page is shown after its transition, with the player when one could be made: the
    // class opens what it plays, unless that is open. Objects made at ObjectSeen hear it only
    // right after their player was made.
    virtual void pageShown() = 0;

    void setPlayerError(std::string error) { playerError_ = std::move(error); }
    // Between entering the page and leaving it.
    bool pageActive() const { return pageActive_; }
    // A new file plays at once while this holds; otherwise it waits for the page to show.
    bool playerShowing() const { return pageActive_ && playerWindow(); }

private:
    const MadeWhen madeWhen_;
    std::string playerError_;
    bool pageActive_ = false;
};

} // namespace tomelet
