/*
 * Implements the base of every page object. It takes a definition's common keys, then its action
 * scripts, then its class keys, and keeps the text, font, look and state that painting and scripts
 * read. Painting draws the frame before the class's content. The event handler has three further
 * jobs: it runs posted script work, asks the holder to dock again when an anchored object moves,
 * resizes, shows or hides, and builds tooltips from hints with their variables expanded. Geometry
 * helpers walk up through enclosing objects to find the background that finally holds an object
 * and its place on it.
 */
#include "objects/core/TTomeletObj.h"

#include "engine/VariableStore.h"
#include "objects/core/ObjectScripts.h"
#include "objects/groups/AnchorLayout.h"
#include "objects/painting/ObjectFramePainter.h"
#include "pages/ColourNames.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"
#include "platform/qt/PostedWork.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtCursors.h"
#include "platform/qt/QtFonts.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace tomelet {
namespace {

// The counter is shared by all objects and rises by one for each, so the first object gets
// 0x10001.
std::uint32_t nextHandle() {
    static std::uint32_t last = 0x10000;
    return ++last;
}

// Changes after which an anchored object's holder docks its objects again.
bool changesDocking(QEvent::Type type) {
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::ShowToParent ||
           type == QEvent::HideToParent;
}

// The search resumes past the inserted text, so a replacement that contains `from` is not scanned
// again: with '&' to "&&", "a&b" becomes "a&&b" and the next search starts at index 3.
void replaceAll(std::string& text, char from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, 1, to);
}

} // namespace

TTomeletObj::TTomeletObj(QWidget* parent, ObjectType type, ObjectEnvironment& environment)
    : QWidget(parent), type_(type), environment_(environment), handle_(nextHandle()) {
    // Qt fills no background because paintEvent draws the frame. Opaqueness follows the default
    // look until setLook changes it.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setCursor(QtCursors::instance().cursor(CursorSlot::Application));
    updateOpaqueness();
}

TTomeletObj::~TTomeletObj() = default;

// Class keys are applied in the definition's order, so when a key appears twice the later value
// wins.
void TTomeletObj::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    applyCommonKeys(definition, origin);
    keepActionScripts(*this, definition);
    for (const ObjectKeyValue& entry : definition.classKeys)
        applyClassKey(entry.key, entry.value);
}

void TTomeletObj::applyCommonKeys(const ObjectDefinition& definition, QPoint origin) {
    name_ = definition.name;
    // A missing left or top places the object at `origin`. Width and height default to 0 and
    // negatives clamp to 0, so a width of -5 gives an empty widget.
    setGeometry(origin.x() + definition.left.value_or(0), origin.y() + definition.top.value_or(0),
                std::max(0, definition.width.value_or(0)),
                std::max(0, definition.height.value_or(0)));
    // The look is built on a copy and set once, so opaqueness and repaint follow a single time.
    // Keys absent from the definition keep the current values, and a fill pattern above
    // LastFillPattern is ignored rather than clamped.
    ObjectLook look = look_;
    if (definition.lineColour) look.lineColour = *definition.lineColour;
    if (definition.lineWidth) look.lineWidth = std::max(0, *definition.lineWidth);
    if (definition.lineStyle) look.lineStyle = static_cast<TTomeletPenStyle>(*definition.lineStyle);
    if (definition.fillColour) look.fillColour = *definition.fillColour;
    if (definition.fillPattern && *definition.fillPattern <= LastFillPattern)
        look.fillPattern = *definition.fillPattern;
    if (definition.transparent) look.transparent = *definition.transparent;
    setLook(look);
    if (definition.tabOrder) tabOrder_ = *definition.tabOrder;
    if (definition.anchor) anchor_ = *definition.anchor;
    if (definition.enabled) enabledState_ = *definition.enabled;
    // This runs even without the key, so the widget's enabled state always matches enabledState_.
    // A missing visible key shows the object.
    setEnabled(enabledState_);
    setVisible(definition.visible.value_or(true));
}

void TTomeletObj::applyClassKey(PublicationKey key, const std::string& value) {
    // Font keys edit this copy and break to the single setObjectFont call below; the other keys
    // return before it, so the font is not reapplied for them.
    ObjectFont font = font_;
    switch (key) {
    case PublicationKey::Text:
        setTxt(value);
        return;
    case PublicationKey::Hint:
        hint_ = value;
        return;
    case PublicationKey::HotKey:
        // A missing or unreadable number gives 0, and only the low 16 bits are kept: 0x12345
        // becomes 0x2345.
        hotKey_ = readIntegerValue(value).value_or(0) & 0xFFFF;
        return;
    case PublicationKey::VariableName:
        varName_ = value;
        return;
    case PublicationKey::EnterAction:
        enterAction_ = value;
        return;
    case PublicationKey::ExitAction:
        exitAction_ = value;
        return;
    case PublicationKey::Font:
        font.face = value;
        break;
    case PublicationKey::FontSize:
        if (const auto size = readIntegerValue(value)) font.points = *size;
        break;
    case PublicationKey::FontStyle:
        // Only the low four style bits are kept, so 19 becomes 3. An unreadable number leaves the
        // current style.
        if (const auto style = readIntegerValue(value)) font.styleBits = *style & 15;
        break;
    case PublicationKey::TextColour:
        if (const auto colour = readIntegerValue(value)) font.colour = *colour;
        break;
    case PublicationKey::FontCharset:
        // Only the low byte is kept, so 300 becomes 44.
        if (const auto charset = readIntegerValue(value)) font.charset = *charset & 255;
        break;
    default:
        return;
    }
    setObjectFont(font);
}

void TTomeletObj::setTxt(std::string text) {
    txt_ = std::move(text);
    update();
}

void TTomeletObj::setLook(const ObjectLook& look) {
    look_ = look;
    updateOpaqueness();
    update();
}

void TTomeletObj::setObjectFont(const ObjectFont& font) {
    font_ = font;
    // The widget's own font is set from the publication font, so text laid out with the widget's
    // font follows it.
    setFont(qFont());
    update();
}

QFont TTomeletObj::qFont() const {
    return publicationFont(font_.face, font_.points, font_.styleBits);
}

QColor TTomeletObj::fontColour() const {
    return toQColor(rgbColour(font_.colour));
}

void TTomeletObj::updateOpaqueness() {
    // An opaque object paints every pixel itself, so Qt need not draw what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, paintsFrame() && !IsTransparent());
}

void TTomeletObj::setVisibleState(bool visible) {
    // A script's show or hide ends any drag hiding. VisibleState reports true while dragged away
    // even though the widget is hidden.
    draggedAway_ = false;
    setVisible(visible);
}

void TTomeletObj::setDraggedAway(bool away) {
    draggedAway_ = away;
    setVisible(!away);
}

void TTomeletObj::setEnabledState(bool enabled) {
    enabledState_ = enabled;
    setEnabled(enabled);
    update();
}

void TTomeletObj::ObjInit() {
    updateFocusPolicy();
}

void TTomeletObj::ObjVarChanged(std::string_view bracketName, std::optional<std::string_view>) {
    // Captions that show the variable follow it.
    if (!txt_.empty() && containsIgnoreCase(txt_, bracketName)) update();
}

void TTomeletObj::ObjRepaint(const std::optional<QRect>&) {}

void TTomeletObj::ObjLayout() {
    updateFocusPolicy();
}

void TTomeletObj::ObjHostNotify(int) {}

void TTomeletObj::updateFocusPolicy() {
    // Objects that take the focus become tab stops only while inside the visible page area. This
    // runs at init and after layout, when the position may have changed. Other objects keep their
    // policy, NoFocus from the constructor.
    if (takesFocus()) setFocusPolicy(InVisibleArea() ? Qt::TabFocus : Qt::NoFocus);
}

void TTomeletObj::refreshByScript() {
    // Repaints the whole top-level window, not this widget alone.
    window()->update();
}

void TTomeletObj::focusByScript() {
    // Hidden objects and objects without a tab stop are not focused.
    if (isVisible() && focusPolicy() != Qt::NoFocus) setFocus(Qt::OtherFocusReason);
}

void TTomeletObj::RunObjectAction(std::string_view script, std::uint8_t source,
                                  std::uint8_t flags) {
    if (script.empty()) return;
    // An immediate script runs inside the current event, before this call returns.
    if (flags & ObjectRunFlag::Immediate) {
        environment_.runObjectScript(script, flags, source, int(type_), name_);
        return;
    }
    // An object's own script is the author's, even when a web page's command set it off: it
    // carries only the flags given. As posted work it waits while a running script holds
    // input suspended; Qt drops the event with the object, so the object is there when it runs.
    QCoreApplication::postEvent(
        this, new PostedWork([this, script = std::string(script), source, flags] {
            // The script is copied into the lambda because the string_view may no longer be valid
            // when the event runs.
            environment_.runObjectScript(script, flags, source, int(type_), name_);
        }));
}

bool TTomeletObj::event(QEvent* event) {
    // Posted work is consumed here, so it never reaches QWidget::event.
    if (event->type() == PostedWork::eventType()) {
        static_cast<const PostedWork&>(*event).run();
        return true;
    }
    // Only anchored objects that have a holder ask for docking. requestRealign drops the request
    // while that holder is docking, so the moves that docking makes do not start it again.
    if (anchor_ != int(Anchor::None) && changesDocking(event->type()) && parentWidget())
        requestRealign(*parentWidget(), this);
    if (event->type() == QEvent::ToolTip) {
        // Hints show live values: their variables are read just before they appear.
        const auto& help = static_cast<const QHelpEvent&>(*event);
        if (hint_.empty()) {
            // Ignoring the event lets Qt offer the tooltip to the parent widget.
            event->ignore();
            return true;
        }
        const std::string text = hint_.find('[') == std::string::npos
                                     ? hint_
                                     : environment_.variables().ExpandVariables(hint_);
        // Hints without '[' are shown as they are, without expansion. The text is converted to
        // UTF-8 before Qt gets it.
        QToolTip::showText(help.globalPos(), QString::fromStdString(toUtf8(text)), this);
        return true;
    }
    return QWidget::event(event);
}

bool TTomeletObj::hoverSuppressed(bool checkEnabled) const {
    return environment_.objectEventsSuppressed() || (checkEnabled && !enabledState_);
}

void TTomeletObj::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    mouseEntered();
}

void TTomeletObj::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouseLeft();
}

void TTomeletObj::mouseEntered() {
    // inside_ keeps enter and exit paired: a second enter without a leave runs nothing. While
    // events are suppressed the flag does not change, so an enter missed then is followed by no
    // exit script, and a missed leave keeps the flag set until the next leave.
    if (inside_ || hoverSuppressed(false)) return;
    inside_ = true;
    RunObjectAction(enterAction_, ObjectSource::MouseEnter, ObjectRunFlag::Immediate);
}

void TTomeletObj::mouseLeft() {
    if (!inside_ || hoverSuppressed(false)) return;
    inside_ = false;
    RunObjectAction(exitAction_, ObjectSource::MouseExit, ObjectRunFlag::Immediate);
}

QPoint TTomeletObj::PageOrigin(QWidget** holder) const {
    // Adds the position of each enclosing object while walking up the parents; the first parent
    // that is not an object is the holder. An object at (5,5) in a group at (100,40) gives
    // (105,45).
    QPoint origin = pos();
    QWidget* parent = parentWidget();
    while (auto* enclosing = dynamic_cast<TTomeletObj*>(parent)) {
        origin += enclosing->pos();
        parent = enclosing->parentWidget();
    }
    if (holder) *holder = parent;
    return origin;
}

bool TTomeletObj::InVisibleArea() const {
    QWidget* holder = nullptr;
    const QPoint origin = PageOrigin(&holder);
    const auto* background = dynamic_cast<TTomeletBackground*>(holder);
    // A holder that is not a page background counts as visible. Otherwise the object's rectangle
    // in page coordinates must overlap the page area.
    if (!background) return true;
    return background->pageArea().intersects(QRect(origin, size()));
}

std::string TTomeletObj::prepareCaption(std::string_view text) const {
    std::string caption = text.find('[') == std::string_view::npos
                              ? std::string(text)
                              : environment_.variables().ExpandVariables(text);
    // '&' is doubled before '^' becomes '&', so only the caret marks the accelerator: "Save ^As &
    // Exit" gives "Save &As && Exit". In the reverse order the '&' made from '^' would be doubled
    // too.
    replaceAll(caption, '&', "&&");
    replaceAll(caption, '^', "&");
    return caption;
}

void TTomeletObj::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // When paintsFrame is false, all drawing is left to paintContent.
    if (paintsFrame())
        paintObjectFrame(painter, rect(), look_, -mapTo(window(), QPoint(0, 0)), false);
    paintContent(painter);
}

void TTomeletObj::paintContent(QPainter&) {}

TTomeletObj* owningObject(QWidget* widget) {
    // The search starts at `widget` itself, so an object gives itself and a plain child widget
    // inside an object gives that object.
    for (; widget; widget = widget->parentWidget())
        if (auto* object = dynamic_cast<TTomeletObj*>(widget)) return object;
    return nullptr;
}

} // namespace tomelet
