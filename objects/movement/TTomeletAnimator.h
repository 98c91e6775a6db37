#pragma once

#include "objects/core/TTomeletObj.h"
#include "objects/movement/AnimationFrames.h"
#include "objects/pictures/GifPlayback.h"

#include <string>

namespace tomelet {

// An animated GIF on a page. It holds its frames only while its page shows and it is visible,
// plays a number of loops or endlessly, pauses and resumes, and runs its done script after a
// counted play. The page shows through the picture's transparent pixels.
class TTomeletAnimator : public TTomeletObj {
public:
    TTomeletAnimator(QWidget* parent, ObjectEnvironment& environment);

    // The picture's file; it may show [variables]. A new name reloads the picture.
    const std::string& ImageFile() const { return imageFile_; }
    void setImageFile(std::string file);
    // The object takes the picture's size, plus its border on every side.
    bool AutoSizing() const { return autoSizing_; }
    void setAutoSizing(bool autoSizing);
    // Plays as soon as its page shows.
    bool AutoStart() const { return autoStart_; }
    void setAutoStart(bool autoStart) { autoStart_ = autoStart; }
    // Stopping (and the end of a counted play) goes back to the first frame; without it
    // stopping pauses, and the last frame stays at the end.
    bool AutoRewind() const { return autoRewind_; }
    void setAutoRewind(bool autoRewind);
    // Loops a play runs; 0 endlessly.
    int LoopCount() const { return loopCount_; }
    void setLoopCount(int loops);
    const std::string& ClickAction() const { return clickAction_; }
    void setClickAction(std::string script);
    const std::string& DoneAction() const { return doneAction_; }
    bool Showing() const { return showing_; }

    // GIFPlay: plays `loops` loops (0 endlessly), resuming a paused frame.
    void play(int loops);
    // GIFStop: stops on the first frame, or pauses without AutoRewind.
    void stop();

    const GifPlayback& playback() const { return playback_; }
    // The frames on hand; none while the page is not shown or the object is hidden.
    const AnimationFrames& frames() const { return frames_; }
    // The player's animations follow the GUI thread's clock; tests give one they advance.
    void setObjectClock(ObjectClock& clock) { playback_.setClock(clock); }

    bool IsTransparent() const override { return true; }
    void setLook(const ObjectLook& look) override;
    void setVisible(bool visible) override;
    void placeAt(const QRect& geometry) override;

    void ObjPageEnter() override;
    void ObjPageLeave() override;
    void ObjRepaint(const std::optional<QRect>& area) override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    std::string scriptFileName() const override { return imageFile_; }
    bool setScriptFileName(const std::string& file) override;
    void refreshByScript() override { load(); }

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    bool paintsFrame() const override { return false; }
    void paintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Reads and decodes the file afresh while the object shows; plays when it is meant to.
    void load();
    void unload();
    void applyAutoSize();
    QSize autoSize() const;
    // Inside the border, where the picture goes.
    QRect pictureArea() const;

    std::string imageFile_;
    bool autoSizing_ = true;
    bool autoStart_ = true;
    bool autoRewind_ = true;
    int loopCount_ = 0;
    std::string clickAction_;
    std::string doneAction_;
    bool showing_ = false;
    bool pressed_ = false;
    AnimationFrames frames_;
    GifPlayback playback_;
};

} // namespace tomelet
