#pragma once

#include "objects/core/ObjectEnvironment.h"
#include "objects/core/ObjectLook.h"
#include "package/PublicationModel.h"

#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// Action sources of object events, as [Self] and the debugger know them.
namespace ObjectSource {
inline constexpr std::uint8_t Click = 1;
inline constexpr std::uint8_t RightClick = 2;
inline constexpr std::uint8_t MouseEnter = 3;
inline constexpr std::uint8_t MouseExit = 4;
inline constexpr std::uint8_t PlaybackDone = 7;
inline constexpr std::uint8_t HyperlinkClicked = 12;
inline constexpr std::uint8_t TimerFired = 13;
inline constexpr std::uint8_t ValueChanged = 17;
inline constexpr std::uint8_t Dropped = 21;
inline constexpr std::uint8_t ValueChanging = 22;
inline constexpr std::uint8_t MovementFinished = 58;
} // namespace ObjectSource

// The ObjHostNotify code of a publication that closes.
inline constexpr int PublicationClosing = 3;

// What an object's font is made of, as the publication gives it.
struct ObjectFont {
    std::string face = "Arial";
    int points = 8;
    int styleBits = 0; // FontStyleBit
    Colour colour = 0;
    int charset = 1;

    bool operator==(const ObjectFont&) const = default;
};

// Every object on a page: a custom-drawn child of its page background, group or container.
// It fills and frames itself unless the page is to show through, runs its event scripts
// after the event that started them, and hears the notifications of the publication.
class TTomeletObj : public QWidget {
public:
    TTomeletObj(QWidget* parent, ObjectType type, ObjectEnvironment& environment);
    ~TTomeletObj() override;

    // The definition's keys in their order; positions are offset by `origin` (the page
    // origin for objects on a page, none inside a group or container).
    virtual void applyDefinition(const ObjectDefinition& definition, QPoint origin);

    ObjectType ObjType() const { return type_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& Txt() const { return txt_; }
    virtual void setTxt(std::string text);
    const ObjectLook& look() const { return look_; }
    virtual void setLook(const ObjectLook& look);
    const ObjectFont& objectFont() const { return font_; }
    virtual void setObjectFont(const ObjectFont& font);
    const std::string& hint() const { return hint_; }
    const std::string& varName() const { return varName_; }
    int hotKey() const { return hotKey_; }
    int tabOrder() const { return tabOrder_; }
    int anchor() const { return anchor_; }

    // MoveObject and SizeObject: the new rectangle in the holder's coordinates.
    virtual void placeAt(const QRect& geometry) { setGeometry(geometry); }

    // The object's own visibility and enabled state, whatever its holders' are.
    bool VisibleState() const { return !isHidden() || draggedAway_; }
    void setVisibleState(bool visible);
    // Out of sight while its picture is dragged, yet visible as scripts see it; back, shown,
    // when the drag ends.
    void setDraggedAway(bool away);
    bool EnabledState() const { return enabledState_; }
    virtual void setEnabledState(bool enabled);
    // Whether the page shows through the object; some classes decide it themselves.
    virtual bool IsTransparent() const { return look_.isTransparent(); }
    // Groups and containers hold objects; FindObject and the notifications enter them.
    virtual bool holdsObjects() const { return false; }

    // Notifications from the publication.
    virtual void ObjInit();
    // `bracketName` is upper case with brackets; no value when only the change is known.
    virtual void ObjVarChanged(std::string_view bracketName, std::optional<std::string_view> value);
    virtual void ObjPageLeave() {}
    virtual void ObjPageEnter() {}
    // No area: the page was shown; an area: that part of the page was repainted.
    virtual void ObjRepaint(const std::optional<QRect>& area);
    virtual void ObjLayout();
    // The holder (a container) has a new size.
    virtual void ObjParentResized() {}
    // The debugger holds the publication ("0") and lets it go (anything else).
    virtual void ObjTimerPause(std::string_view /*resume*/) {}
    // The publication is closing (PublicationClosing) and the like.
    virtual void ObjHostNotify(int code);

    // The caption and the file name as scripts read and set them (GetObjectInfo "Caption"
    // and "FileName", SetObjectCaption, SetObjectFileName); false: the class has none.
    virtual std::optional<std::string> scriptCaption() const { return std::nullopt; }
    virtual bool setScriptCaption(const std::string&) { return false; }
    virtual std::string scriptFileName() const { return {}; }
    virtual bool setScriptFileName(const std::string&) { return false; }
    // The object's hot key was pressed: a button clicks, an input object takes the focus.
    // False for classes without hot keys.
    virtual bool takeHotKey() { return false; }
    // RefreshObject and FocusObject as the class does them.
    virtual void refreshByScript();
    virtual void focusByScript();
    // The number GetObjectHandle gives: stands for the object, unique while it lives; 0 for
    // objects without a window of their own.
    virtual std::uint32_t handle() const { return handle_; }

    // Starts an event script: at once with ObjectRunFlag::immediate, otherwise after the
    // event has returned. An empty script does nothing.
    void RunObjectAction(std::string_view script, std::uint8_t source, std::uint8_t flags);

    // The top-left in the coordinates of the page (or window) background that finally holds
    // the object, through every group and container; that background in `holder`.
    QPoint PageOrigin(QWidget** holder = nullptr) const;
    QRect pageRect() const { return QRect(PageOrigin(), size()); }
    // Whether the object lies in the visible part of its background; objects parked outside
    // (negative coordinates are common) do not.
    bool InVisibleArea() const;
    // Variables expanded, then "&" shown as itself and "^" marking the accelerator.
    std::string prepareCaption(std::string_view text) const;
    QFont qFont() const;
    QColor fontColour() const;

    ObjectEnvironment& environment() const { return environment_; }

protected:
    // A key of the class's own; the base takes the text, font, hint, hot key, variable and
    // hover keys. Unknown keys are ignored.
    virtual void applyClassKey(PublicationKey key, const std::string& value);
    // Draws what lies inside the frame; the frame is drawn already (unless transparent).
    virtual void paintContent(QPainter& painter);
    // Whether the base fills and frames the client area before paintContent.
    virtual bool paintsFrame() const { return true; }
    // Keeps the tab stop for objects that take the focus in the visible area only.
    virtual bool takesFocus() const { return false; }
    void updateFocusPolicy();
    // True while the publication is loading or closing, and for disabled objects where
    // `checkEnabled` asks.
    bool hoverSuppressed(bool checkEnabled) const;

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Hover: the enter and exit scripts with the inside flag.
    virtual void mouseEntered();
    virtual void mouseLeft();
    bool mouseInside() const { return inside_; }

    std::string enterAction_;
    std::string exitAction_;

private:
    void applyCommonKeys(const ObjectDefinition& definition, QPoint origin);
    void updateOpaqueness();

    const ObjectType type_;
    ObjectEnvironment& environment_;
    std::string name_;
    std::string txt_;
    ObjectLook look_;
    ObjectFont font_;
    std::string hint_;
    std::string varName_;
    int hotKey_ = 0;
    int tabOrder_ = 0;
    int anchor_ = 0;
    bool enabledState_ = true;
    bool inside_ = false;
    bool draggedAway_ = false;
    const std::uint32_t handle_;
};

// The object that `widget` is or lies in; none outside every object.
TTomeletObj* owningObject(QWidget* widget);

} // namespace tomelet
