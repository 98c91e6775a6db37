/*
 * Implements the press, track and release state machine shared by push buttons, check boxes and
 * radio buttons. Mouse events lead into press, track and release. Press stores the shown state in
 * savedState_ and shows the pressed state. Track swaps between the pressed and saved states as the
 * pointer crosses the edge. Release picks the final state by ButtonStyle and, when it ends inside,
 * calls click. Keyboard and hot-key clicks replay the same sequence, with a timer between press
 * and release. Caption, font and variable changes rerun applyAutoSize so that subclasses which
 * size themselves follow their caption.
 */
#include "objects/buttons/TTomeletButton.h"

#include "objects/buttons/TTomeletButtonMark.h"
#include "objects/painting/FocusMarquee.h"
#include "platform/CodePage.h"
#include "platform/qt/QtCursors.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QTimer>

namespace tomelet {
namespace {

// How long a keyboard click shows the pressed state before its release, in milliseconds; a hot
// key's click holds it a little longer.
constexpr int KeyClickPauseMs = 100;
constexpr int HotKeyClickPauseMs = 150;

} // namespace

TTomeletButton::TTomeletButton(QWidget* parent, ObjectType type, ObjectEnvironment& environment,
                               int defaultAlignment, bool defaultXpTheme)
    : TTomeletObj(parent, type, environment), alignment_(defaultAlignment),
      useXpTheme_(defaultXpTheme) {}

// Reads the keys this class knows; every other key falls through to the base class.
void TTomeletButton::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::Action:
        clickAction_ = value;
        updateCursor();
        return;
    case PublicationKey::Align:
        // Only the low byte is kept, so 0x102 becomes 2, the stacked layout. An unreadable value
        // leaves the alignment unchanged, but the button is still resized and repainted.
        if (const auto alignment = readIntegerValue(value)) alignment_ = *alignment & 0xFF;
        applyAutoSize();
        update();
        return;
    case PublicationKey::AutoSize:
        autoSize_ = readBooleanValue(value);
        applyAutoSize();
        return;
    case PublicationKey::InitialState:
        // An unreadable value, or one outside 0 to 2, is ignored, so the previous initial state
        // stays.
        if (const auto initial = readIntegerValue(value); initial && *initial >= 0 && *initial <= 2)
            initialState_ = static_cast<TTomeletBtnStates>(*initial);
        return;
    case PublicationKey::XpTheme:
        setUseXPTheme(readBooleanValue(value));
        return;
    default:
        TTomeletObj::applyClassKey(key, value);
    }
}

// A button with a click action shows the hot-spot cursor; a button without one shows the
// application's normal cursor.
void TTomeletButton::updateCursor() {
    setCursor(QtCursors::instance().cursor(clickAction_.empty() ? CursorSlot::Application
                                                                : CursorSlot::HotSpot));
}

void TTomeletButton::setUseXPTheme(bool use) {
    if (use == useXpTheme_) return;
    useXpTheme_ = use;
    update();
}

// Returns early on an equal state, so stateChanged runs only on a real change.
void TTomeletButton::setState(int state) {
    if (state == state_) return;
    state_ = state;
    stateChanged();
    update();
}

// The base class stores the text first, so the resize measures the new caption.
void TTomeletButton::setTxt(std::string text) {
    TTomeletObj::setTxt(std::move(text));
    applyAutoSize();
}

void TTomeletButton::setObjectFont(const ObjectFont& font) {
    TTomeletObj::setObjectFont(font);
    applyAutoSize();
}

void TTomeletButton::ObjVarChanged(std::string_view bracketName,
                                   std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    // Resizes only when the raw caption contains the changed variable's bracketed name, compared
    // without regard to case.
    if (containsIgnoreCase(Txt(), bracketName)) applyAutoSize();
}

// Buttons take the keyboard focus only while the environment shows the focus marquee.
bool TTomeletButton::takesFocus() const {
    return environment().showMarquee();
}

// Each '&' is dropped and the character after it is kept. So "Save &As" gives "Save As", and "&&"
// gives a single '&'. A trailing '&' stays, because nothing follows it.
std::string TTomeletButton::shownCaption() const {
    const std::string prepared = prepareCaption(Txt());
    std::string shown;
    for (std::size_t at = 0; at < prepared.size(); ++at) {
        if (prepared[at] == '&' && at + 1 < prepared.size()) ++at;
        shown += prepared[at];
    }
    return shown;
}

QString TTomeletButton::captionText() const {
    return QString::fromStdString(toUtf8(prepareCaption(Txt())));
}

// TextShowMnemonic makes the measurement skip the '&' marks, just as the drawing does, so the size
// matches what is painted.
QSize TTomeletButton::captionSize(const QString& caption) const {
    return QFontMetrics(qFont()).size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
}

void TTomeletButton::paintFocusRect(QPainter& painter, const QRect& rect) const {
    if (hasFocus() && environment().showMarquee()) paintFocusMarquee(painter, rect, fontColour());
}

void TTomeletButton::paintMarkAndCaption(QPainter& painter, QStyle::PrimitiveElement mark) {
    const QString caption = captionText();
    const ButtonMarkLayout layout =
        layoutButtonMark(rect(), caption.isEmpty() ? QSize() : captionSize(caption), Alignment());
    // Down shows the mark as marked and Held shows it pressed. Hovering counts only while the
    // pointer is inside.
    paintButtonMark(painter, *this, mark, layout.mark,
                    {.marked = state_ == ButtonState::Down,
                     .hot = mouseInside(),
                     .pressed = state_ == ButtonState::Held,
                     .enabled = isEnabled(),
                     .themed = themed()});
    if (caption.isEmpty()) return;
    painter.setFont(qFont());
    painter.setPen(fontColour());
    painter.drawText(layout.caption, Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, caption);
    // The focus rectangle lies one pixel outside the caption's box, so it frames the text and
    // leaves the mark alone.
    paintFocusRect(painter, layout.caption.adjusted(-1, -1, 1, 1));
}

void TTomeletButton::fitMarkAndCaption() {
    if (!autoSize_) return;
    const QString caption = captionText();
    // An empty caption is measured as the mark's width by the height of "X" in the button's font,
    // so the button still gets a letter's height.
    const QSize measured = caption.isEmpty()
                               ? QSize(ButtonMarkSize, captionSize(QStringLiteral("X")).height())
                               : captionSize(caption);
    resize(buttonMarkAutoSize(measured, Alignment()));
}

// Toggles and radios show Held while pressed; standard push buttons show Down.
int TTomeletButton::pressedState() const {
    const TTomeletBtnStyles style = ButtonStyle();
    return style == TTomeletBtnStyles::bsToggle || style == TTomeletBtnStyles::bsRadio
               ? ButtonState::Held
               : ButtonState::Down;
}

void TTomeletButton::press() {
    // A disabled button ignores the press, as does one with a press already in progress, whether
    // from the mouse or a synthesised click.
    if (!isEnabled() || mouseDown_) return;
    mouseDown_ = true;
    savedState_ = state_;
    setState(pressedState());
}

void TTomeletButton::track(bool inside) {
    // Without a press in progress, moves do nothing; during one, leaving restores the saved state
    // and coming back shows the pressed state again.
    if (!mouseDown_) return;
    setState(inside ? pressedState() : savedState_);
}

void TTomeletButton::release(bool inside) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    int released = savedState_;
    // Traced: a toggle saved as Up and released inside becomes Down; released outside, it returns
    // to Up. A standard button released outside always ends Up. A radio released inside ends Down.
    switch (ButtonStyle()) {
    case TTomeletBtnStyles::bsStandard:
    case TTomeletBtnStyles::bsStandardBknd:
        released = inside ? savedState_ : ButtonState::Up;
        break;
    case TTomeletBtnStyles::bsToggle:
        if (inside) released = savedState_ == ButtonState::Up ? ButtonState::Down : ButtonState::Up;
        break;
    case TTomeletBtnStyles::bsRadio:
        if (inside) released = ButtonState::Down;
        break;
    }
    setState(released);
    // A release outside never clicks.
    if (!inside) return;
    // A selected radio button stays selected and clicks no more.
    if (ButtonStyle() == TTomeletBtnStyles::bsRadio && savedState_ != ButtonState::Up) return;
    click();
}

void TTomeletButton::click() {
    // A stand-alone button without a handler falls through to the click script.
    if (standAlone_ && clickHandler_) {
        clickHandler_();
        return;
    }
    RunObjectAction(clickAction_, ObjectSource::Click, 0);
}

void TTomeletButton::synthesiseClick(int pauseMs) {
    if (!isEnabled() || mouseDown_) return;
    press();
    // The timer has this widget as its context, so the release is dropped if the button is
    // destroyed first. Until the release, mouseDown_ blocks new presses.
    QTimer::singleShot(pauseMs, this, [this] { release(true); });
}

void TTomeletButton::clickByHotKey() {
    synthesiseClick(HotKeyClickPauseMs);
}

void TTomeletButton::mousePressEvent(QMouseEvent* event) {
    // Only the left button presses; the right button acts only on release.
    if (event->button() == Qt::LeftButton) press();
}

void TTomeletButton::mouseMoveEvent(QMouseEvent* event) {
    track(rect().contains(event->position().toPoint()));
}

void TTomeletButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    // A right click needs the release to be inside an enabled button, and it never touches the
    // state.
    if (event->button() == Qt::LeftButton)
        release(inside);
    else if (event->button() == Qt::RightButton && inside && isEnabled())
        rightClicked();
}

void TTomeletButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Auto-repeated presses are ignored, so holding a key gives one click.
        if (!event->isAutoRepeat()) synthesiseClick(KeyClickPauseMs);
        return;
    default:
        TTomeletObj::keyPressEvent(event);
    }
}

void TTomeletButton::focusInEvent(QFocusEvent* event) {
    TTomeletObj::focusInEvent(event);
    // Repaints so that the focus rectangle appears or disappears.
    update();
}

void TTomeletButton::focusOutEvent(QFocusEvent* event) {
    TTomeletObj::focusOutEvent(event);
    update();
}

void TTomeletButton::mouseEntered() {
    if (!isEnabled()) return;
    TTomeletObj::mouseEntered();
    // Only the themed look draws a hot state, so the classic look needs no repaint.
    if (themed()) update();
}

void TTomeletButton::mouseLeft() {
    // Not tied to the enabled state: a button disabled while the pointer was over it still
    // ends the hover its enter began.
    TTomeletObj::mouseLeft();
    if (themed()) update();
}

} // namespace tomelet
