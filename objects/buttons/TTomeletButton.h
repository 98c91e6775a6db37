#pragma once

#include "objects/core/TTomeletObj.h"

#include <QString>
#include <QStyle>
#include <functional>
#include <string>

namespace tomelet {

// How a button answers press and release.
enum class TTomeletBtnStyles { bsStandard, bsStandardBknd, bsToggle, bsRadio };

// The state a button starts in, as INITSTATE= numbers it.
enum class TTomeletBtnStates { tlbsUp, tlbsDown, tlbsGrayed };

// What a button shows at the moment.
namespace ButtonState {
inline constexpr int Up = 0;
inline constexpr int Down = 1;
// Held down for toggles and radios; the pointer hovering for push buttons.
inline constexpr int Held = 2;
} // namespace ButtonState

// The common part of push buttons, check boxes and radio buttons: the press-and-release
// state machine, the click, hovering, the keyboard and captions that show variables.
class TTomeletButton : public TTomeletObj {
public:
    TTomeletButton(QWidget* parent, ObjectType type, ObjectEnvironment& environment,
                   int defaultAlignment, bool defaultXpTheme);

    virtual TTomeletBtnStyles ButtonStyle() const = 0;
    int state() const { return state_; }
    // Repaints and tells the subclass when the state changes.
    void setState(int state);

    // A stand-alone button belongs to another object: its click calls the owner's handler
    // instead of running a script.
    bool StandAlone() const { return standAlone_; }
    void setStandAlone(bool standAlone) { standAlone_ = standAlone; }
    void setClickHandler(std::function<void()> handler) { clickHandler_ = std::move(handler); }

    int Alignment() const { return alignment_; }
    bool AutoSize() const { return autoSize_; }
    TTomeletBtnStates InitialState() const { return initialState_; }
    bool UseXPTheme() const { return useXpTheme_; }
    virtual void setUseXPTheme(bool use);
    const std::string& ClickAction() const { return clickAction_; }

    void setTxt(std::string text) override;
    void setObjectFont(const ObjectFont& font) override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;

    // The hot key's click: a press, a pause of 150 ms, the release.
    void clickByHotKey();
    bool takeHotKey() override {
        clickByHotKey();
        return true;
    }
    // The caption as the reader sees it: variables expanded, the accelerator's mark left out.
    std::string shownCaption() const;
    std::optional<std::string> scriptCaption() const override { return Txt(); }
    bool setScriptCaption(const std::string& caption) override {
        setTxt(caption);
        return true;
    }

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    bool takesFocus() const override;

    // The click after a release inside: the owner's handler or the click script.
    virtual void click();
    // After the right button went up over the button.
    virtual void rightClicked() {}
    virtual void stateChanged() {}
    // Follows the caption's size where the class sizes itself.
    virtual void applyAutoSize() {}

    // Qt styles always draw a theme, so the setting alone decides.
    bool themed() const { return useXpTheme_; }
    int savedState() const { return savedState_; }
    bool mouseIsDown() const { return mouseDown_; }
    // The caption prepared for drawing, "&" marking the accelerator.
    QString captionText() const;
    // A caption's size in the button's font, on one line.
    QSize captionSize(const QString& caption) const;
    // The dotted focus rectangle, while the button has the keyboard focus.
    void paintFocusRect(QPainter& painter, const QRect& rect) const;
    // Check boxes and radio buttons: the `mark` (marked in state 1) and the caption beside it.
    void paintMarkAndCaption(QPainter& painter, QStyle::PrimitiveElement mark);
    // Check boxes and radio buttons with AutoSize: the size of the caption and the mark.
    void fitMarkAndCaption();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseEntered() override;
    void mouseLeft() override;

private:
    void press();
    void track(bool inside);
    void release(bool inside);
    // A press, `pauseMs` later the release inside, as the keyboard clicks.
    void synthesiseClick(int pauseMs);
    int pressedState() const;
    void updateCursor();

    int state_ = ButtonState::Up;
    int savedState_ = ButtonState::Up;
    bool mouseDown_ = false;
    bool standAlone_ = false;
    std::function<void()> clickHandler_;
    int alignment_;
    bool autoSize_ = false;
    TTomeletBtnStates initialState_ = TTomeletBtnStates::tlbsUp;
    bool useXpTheme_;
    std::string clickAction_;
};

} // namespace tomelet
