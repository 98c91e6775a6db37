/*
 * Wraps either a QLineEdit or a QPlainTextEdit inside the framed object and keeps its text and the
 * object's variable in step in both directions. applyDefinition builds the control after the base
 * class has applied the definition, and the control is shaped by whatever options applyClassKey
 * has stored by then. setLook, setObjectFont and resizes then re-colour and re-place it. The
 * object filters the inner control's events itself: keys, pastes, drops and middle clicks pass
 * through the character rules, Escape restores savedText_, and focus changes run the focus
 * actions. Edits write the variable through textChanged, while ObjVarChanged writes the variable's
 * value into the control with updating_ held so the change does not echo back.
 */
#include "objects/inputs/TTomeletEditField.h"

#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "objects/core/PlayerText.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>

namespace tomelet {
namespace {

// The most a variable's value shows when the field sets no length of its own.
constexpr int LongestShownText = 60000;

// Turns CR LF pairs, then lone CRs, into LF, the break the Qt controls use. The pair must go
// first: replacing CR alone first would turn "a\r\nb" into "a\n\nb", two breaks instead of one.
QString withLineFeeds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

// Maps the stored alignment number to a Qt flag: 2 centres, 4 aligns right, and any other value,
// the default 1 included, aligns left.
Qt::Alignment horizontalAlignment(int alignment) {
    switch (alignment) {
    case 2:
        return Qt::AlignHCenter;
    case 4:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// A key counts as typed text only when its first character is printable and neither Control nor
// Meta is held. Shortcuts such as Ctrl+V therefore skip the character rules and are left to the
// other branches of filterKey or to the control.
bool isTypedCharacter(const QKeyEvent& key) {
    if (key.text().isEmpty() || !key.text().at(0).isPrint()) return false;
    return !(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

} // namespace

TTomeletEditField::TTomeletEditField(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletObj(parent, ObjectType::EditField, environment) {}

TTomeletEditField::~TTomeletEditField() = default;

void TTomeletEditField::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    TTomeletObj::applyDefinition(definition, origin);
    buildControl();
}

// Most options take effect only when buildControl runs, but maxLength, password and numbersOnly
// are also read later, while text is typed, pasted, shown or searched. Keys this class does not
// know go to the base class.
void TTomeletEditField::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::Action:
        changeAction_ = value;
        return;
    case PublicationKey::SetFocusAction:
        setFocusAction_ = value;
        return;
    case PublicationKey::LoseFocusAction:
        loseFocusAction_ = value;
        return;
    case PublicationKey::Align:
        // A value that does not read as a number keeps the previous alignment.
        if (const auto alignment = readIntegerValue(value)) options_.alignment = *alignment;
        return;
    case PublicationKey::WordWrap:
        options_.wordWrap = readBooleanValue(value);
        return;
    case PublicationKey::ScrollBar:
        options_.scrollBar = readBooleanValue(value);
        return;
    case PublicationKey::EditMultiLine:
        options_.multiLine = readBooleanValue(value);
        return;
    case PublicationKey::EditLength:
        // A negative length is stored as 0, which means no limit in buildControl and filterKey.
        if (const auto length = readIntegerValue(value)) options_.maxLength = std::max(0, *length);
        return;
    case PublicationKey::EditMask:
        options_.mask = value;
        return;
    case PublicationKey::EditCase:
        // Only 0 to 2 are cast to EditCharCase; other numbers keep the current case.
        if (const auto charCase = readIntegerValue(value);
            charCase && *charCase >= 0 && *charCase <= 2)
            options_.charCase = static_cast<EditCharCase>(*charCase);
        return;
    case PublicationKey::EditPassword:
        options_.password = readBooleanValue(value);
        return;
    case PublicationKey::EditNumber:
        options_.numbersOnly = readBooleanValue(value);
        return;
    case PublicationKey::EditCharacters:
        options_.allowed = value;
        return;
    default:
        TTomeletObj::applyClassKey(key, value);
    }
}

// Builds the one inner control. Multi-line options give a QPlainTextEdit in lines_, otherwise a
// QLineEdit goes in line_. The other pointer stays null, and control(), controlText() and the rest
// branch on which one is set.
void TTomeletEditField::buildControl() {
    QWidget* control = nullptr;
    if (options_.multiLine) {
        lines_ = new QPlainTextEdit(this);
        lines_->setFrameShape(QFrame::NoFrame);
        // Tab moves the focus on instead of being inserted as a character.
        lines_->setTabChangesFocus(true);
        lines_->setLineWrapMode(options_.wordWrap ? QPlainTextEdit::WidgetWidth
                                                  : QPlainTextEdit::NoWrap);
        // The same policy serves both directions; with ScrollBar off neither bar shows, even when
        // the text overflows.
        const Qt::ScrollBarPolicy bars =
            options_.scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        lines_->setVerticalScrollBarPolicy(bars);
        lines_->setHorizontalScrollBarPolicy(bars);
        // A QPlainTextEdit takes its alignment through the document's default text option, which
        // every paragraph uses.
        QTextOption option = lines_->document()->defaultTextOption();
        option.setAlignment(horizontalAlignment(options_.alignment));
        lines_->document()->setDefaultTextOption(option);
        connect(lines_, &QPlainTextEdit::textChanged, this, [this] { textChanged(); });
        // A plain text edit receives mouse and drag events on its viewport, so the filter watches
        // the viewport as well as the control itself.
        lines_->viewport()->installEventFilter(this);
        control = lines_;
    } else {
        line_ = new QLineEdit(this);
        line_->setFrame(false);
        line_->setAlignment(horizontalAlignment(options_.alignment) | Qt::AlignVCenter);
        // A length of 0 lifts the limit by passing the largest int.
        line_->setMaxLength(options_.maxLength > 0 ? options_.maxLength
                                                   : std::numeric_limits<int>::max());
        if (options_.password) {
            line_->setEchoMode(QLineEdit::Password);
            line_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        }
        // A password or a number field has no mask; a mask that does not read leaves the
        // field free rather than refusing everything typed.
        if (!options_.password && !options_.numbersOnly) mask_ = parseEditMask(options_.mask);
        // A parsed mask with an empty toolkit form leaves the line edit without an input mask;
        // controlText and inputValid test for the same empty form.
        if (mask_ && !mask_->toolkitMask.empty())
            line_->setInputMask(QString::fromLatin1(mask_->toolkitMask));
        connect(line_, &QLineEdit::textChanged, this, [this] { textChanged(); });
        control = line_;
    }
    // The rules are built for both kinds of control; rules_.active() later decides whether keys,
    // pastes, drops and middle clicks go through them.
    rules_ =
        EditCharacterRules(toQString(options_.allowed), options_.charCase, options_.numbersOnly);
    control->installEventFilter(this);
    control->setAcceptDrops(true);
    // Focus starts as click-only; updateControlFocus widens it to Tab focus once the object lies
    // in the visible area.
    control->setFocusPolicy(Qt::ClickFocus);
    control->show();
    // Colours and geometry are applied to the control, so they must come after it exists.
    applyColours();
    layoutControl();
}

// Precondition: the control has been built, since before buildControl both pointers are null.
QWidget& TTomeletEditField::control() const {
    if (lines_) return *lines_;
    return *line_;
}

// The multi-line control fills the inside of the border. The single line is one font line plus a
// pixel high, centred vertically, and inset 4 pixels from the left border and 5 from the right.
// For example, border 1 and width 100 give x 5 and width max(0, 100 - 1 - 5 - 5) = 89.
void TTomeletEditField::layoutControl() {
    // Looks and fonts can be set before buildControl has made a control, and then there is nothing
    // to place.
    if (!line_ && !lines_) return;
    const int border = look().lineWidth;
    if (lines_) {
        lines_->setGeometry(rect().adjusted(border, border, -border, -border));
        return;
    }
    const int lineHeight = QFontMetrics(qFont()).height() + 1;
    const int left = border + 4;
    line_->setGeometry(left, (height() - lineHeight) / 2, std::max(0, width() - border - 5 - left),
                       lineHeight);
}

void TTomeletEditField::applyColours() {
    if (!line_ && !lines_) return;
    // Base and Window both take the fill, so the control shows no background of its own. Text
    // takes the font colour in the active and inactive groups, leaving the disabled group to the
    // style.
    QPalette palette = control().palette();
    const QColor fill = toQColor(rgbColour(look().fillColour));
    palette.setColor(QPalette::Base, fill);
    palette.setColor(QPalette::Window, fill);
    palette.setColor(QPalette::Active, QPalette::Text, fontColour());
    palette.setColor(QPalette::Inactive, QPalette::Text, fontColour());
    control().setPalette(palette);
    control().setFont(qFont());
}

void TTomeletEditField::setLook(const ObjectLook& look) {
    TTomeletObj::setLook(look);
    applyColours();
    layoutControl();
}

void TTomeletEditField::setObjectFont(const ObjectFont& font) {
    TTomeletObj::setObjectFont(font);
    applyColours();
    layoutControl();
}

void TTomeletEditField::resizeEvent(QResizeEvent* event) {
    TTomeletObj::resizeEvent(event);
    layoutControl();
}

// Returns what the control holds, with LF breaks. When a mask drops literals, the displayed text
// is filtered position by position, skipping literal positions and the mask's blank character. For
// example, the display "12-3_-" with literals at 2 and 5 and blank '_' gives "123".
QString TTomeletEditField::controlText() const {
    if (lines_) return lines_->toPlainText();
    if (!mask_ || mask_->keepsLiterals || mask_->toolkitMask.empty()) return line_->text();
    // Only what was typed into the positions counts, without literals and blanks.
    const QString shown = line_->displayText();
    QString typed;
    for (qsizetype at = 0; at < shown.size(); ++at) {
        // Positions beyond the literal table count as typed.
        const bool literal =
            std::size_t(at) < mask_->literalPositions.size() && mask_->literalPositions[at];
        if (!literal && shown[at] != QChar::fromLatin1(mask_->blank)) typed += shown[at];
    }
    return typed;
}

// Converts each LF back to CR LF for the variable, the reverse of withLineFeeds, so that
// ObjVarChanged can compare the variable's value with text() directly.
std::string TTomeletEditField::text() const {
    QString shown = controlText();
    shown.replace(QChar('\n'), QStringLiteral("\r\n"));
    return fromQString(shown);
}

// Setting the text emits the control's textChanged, which writes the variable unless the caller
// holds updating_.
void TTomeletEditField::setControlText(const QString& text) {
    if (lines_) {
        lines_->setPlainText(withLineFeeds(text));
        // The caret goes to the end and the view scrolls to it, so the end of the text is in view.
        lines_->moveCursor(QTextCursor::End);
        lines_->ensureCursorVisible();
    } else {
        line_->setText(withLineFeeds(text));
        // After the last character, not after a mask's blanks.
        line_->setCursorPosition(int(line_->text().size()));
    }
}

// QTextCursor::selectedText marks line breaks as U+2029, which becomes CR LF here, matching
// text().
std::string TTomeletEditField::selectedText() const {
    if (lines_) {
        QString selected = lines_->textCursor().selectedText();
        selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        return fromQString(selected);
    }
    return fromQString(line_->selectedText());
}

// Returns a 1-based position just after the selection or caret, counted as in the variable. In the
// multi-line control each earlier break adds one, since a break is two characters there but one in
// the control. For example, selectionEnd 7 in the third line (blockNumber 2) gives 7 + 2 + 1 = 10.
int TTomeletEditField::cursorPosition() const {
    if (lines_) {
        const QTextCursor cursor = lines_->textCursor();
        // Line breaks count as the two characters they are in the variable.
        const int breaks = cursor.block().blockNumber();
        return cursor.selectionEnd() + breaks + 1;
    }
    // A selection reports its end, as the multi-line case does.
    if (line_->hasSelectedText()) return line_->selectionEnd() + 1;
    return line_->cursorPosition() + 1;
}

// Character rules take precedence over a mask, and with neither any text passes. The multi-line
// control never gets a mask, so only the rules can fail it.
bool TTomeletEditField::inputValid() const {
    if (rules_.active()) return rules_.accepts(controlText());
    if (line_ && mask_ && !mask_->toolkitMask.empty()) return line_->hasAcceptableInput();
    return true;
}

// Text unchanged since it was last saved counts as no failure even if it does not pass, so Escape
// leaves text the user has not touched.
bool TTomeletEditField::pendingInputFails() const {
    return !inputValid() && controlText() != savedText_;
}

// Focus sits on the inner control, so this walks up from the focused widget through its parents
// and answers for the first edit field found. A widget outside any edit field gives false.
bool focusedInputFails(const QWidget* focused) {
    for (const QWidget* widget = focused; widget; widget = widget->parentWidget())
        if (const auto* field = dynamic_cast<const TTomeletEditField*>(widget))
            return field->pendingInputFails();
    return false;
}

int TTomeletEditField::find(const std::string& text, int from) const {
    // An empty search text also gives -1. `from` indexes the shown text, so in a line edit a
    // mask's literals and blanks are counted.
    if (options_.password || text.empty()) return -1;
    const QString shown = lines_ ? lines_->toPlainText() : line_->displayText();
    return int(shown.indexOf(toQString(text), from, Qt::CaseInsensitive));
}

// The line edit takes start and length directly; the multi-line control needs a cursor anchored at
// start and moved with KeepAnchor.
void TTomeletEditField::selectFound(int start, int length) {
    control().setFocus(Qt::OtherFocusReason);
    if (line_) {
        line_->setSelection(start, length);
        return;
    }
    QTextCursor cursor = lines_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    lines_->setTextCursor(cursor);
}

// The definition's text takes precedence over the variable; with no text, a chained start clears
// the variable instead. savedText_ then holds the starting text for Escape.
void TTomeletEditField::ObjInit() {
    TTomeletObj::ObjInit();
    // Focus policy follows where the object lies, and it is checked again on each layout.
    updateControlFocus();
    if (!Txt().empty())
        setControlText(toQString(Txt()));
    else if (environment().chainedStart() && !varName().empty())
        environment().variables().SetVariable(varName(), "");
    savedText_ = controlText();
}

void TTomeletEditField::ObjLayout() {
    TTomeletObj::ObjLayout();
    updateControlFocus();
}

void TTomeletEditField::updateControlFocus() {
    // The Tab key passes over fields parked outside the page.
    control().setFocusPolicy(InVisibleArea() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Only a change of this field's own variable, matched without regard to case, reaches the control.
// The new value comes with the call or, when it is absent, from expanding the variable. Equal text
// leaves the control and its caret alone, and longer text is cut to the field's length or to
// LongestShownText.
void TTomeletEditField::ObjVarChanged(std::string_view bracketName,
                                      std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    if (varName().empty() || !equalsIgnoreCase(bracketName, varName())) return;
    const std::string current =
        value ? std::string(*value) : environment().variables().ExpandVariables(varName());
    if (current == text()) return;
    const int longest = options_.maxLength > 0 ? options_.maxLength : LongestShownText;
    // updating_ keeps textChanged from writing the value back and running the change action.
    updating_ = true;
    setControlText(toQString(current).left(longest));
    updating_ = false;
}

// Every change of the control's text, whether typed, pasted or set by script, writes the variable;
// only updates from ObjVarChanged are held back.
void TTomeletEditField::textChanged() {
    if (updating_) return;
    if (!varName().empty()) environment().variables().SetVariable(varName(), text());
    if (!hoverSuppressed(false)) RunObjectAction(changeAction_, ObjectSource::EditChanged, 0);
}

// The caption goes through the control, so the variable and the change action follow by way of
// textChanged.
bool TTomeletEditField::setScriptCaption(const std::string& caption) {
    setControlText(toQString(caption));
    return true;
}

bool TTomeletEditField::takeHotKey() {
    control().setFocus(Qt::ShortcutFocusReason);
    return true;
}

void TTomeletEditField::focusByScript() {
    if (isVisible()) control().setFocus(Qt::OtherFocusReason);
}

void TTomeletEditField::mousePressEvent(QMouseEvent* event) {
    TTomeletObj::mousePressEvent(event);
    control().setFocus(Qt::MouseFocusReason);
}

// Inserts at the caret or over the selection, in either control, and can select what went in. The
// start is taken before inserting because insertion moves the caret past the new text.
void TTomeletEditField::insertText(const QString& text, bool selectInserted) {
    if (lines_) {
        QTextCursor cursor = lines_->textCursor();
        const int start = cursor.selectionStart();
        cursor.insertText(text);
        if (selectInserted) {
            cursor.setPosition(start);
            cursor.setPosition(start + int(text.size()), QTextCursor::KeepAnchor);
        }
        lines_->setTextCursor(cursor);
        return;
    }
    const int start = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    line_->insert(text);
    if (selectInserted) line_->setSelection(start, int(text.size()));
}

// rules_.pasted gives the part of the text the rules let in, or nothing; nothing gets a beep and
// leaves the field unchanged. In a number field the pasted text is not selected, so the caret
// stays after it.
void TTomeletEditField::paste(QClipboard::Mode mode) {
    const std::optional<QString> inserted = rules_.pasted(QApplication::clipboard()->text(mode));
    if (!inserted) {
        QApplication::beep();
        return;
    }
    insertText(*inserted, !options_.numbersOnly);
}

void TTomeletEditField::moveCursorTo(const QPoint& position) {
    if (lines_)
        lines_->setTextCursor(lines_->cursorForPosition(position));
    else
        line_->setCursorPosition(line_->cursorPositionAt(position));
}

// Only platforms with a selection clipboard paste on a middle click. Elsewhere false is returned,
// so the control handles the release itself.
bool TTomeletEditField::pasteSelectionAt(const QPoint& position) {
    if (!QApplication::clipboard()->supportsSelection()) return false;
    moveCursorTo(position);
    paste(QClipboard::Selection);
    return true;
}

// A refused text leaves the field untouched and returns false, and eventFilter then ignores the
// drop.
bool TTomeletEditField::dropTextAt(const QPoint& position, const QString& text) {
    const std::optional<QString> inserted = rules_.pasted(text);
    if (!inserted) return false;
    control().setFocus(Qt::OtherFocusReason);
    moveCursorTo(position);
    insertText(*inserted, false);
    return true;
}

// Returns true when the key is consumed here. Escape and Paste are checked before the printable
// test, because neither yields typed text. A typed character the rules refuse is swallowed. A full
// multi-line field also swallows it unless a selection would be replaced. A character the case
// rule changes is inserted in its new case, and an unchanged one goes on to the control.
bool TTomeletEditField::filterKey(QKeyEvent& key) {
    if (key.key() == Qt::Key_Escape) {
        // Changes that do not pass are abandoned; Escape goes no further either way.
        if (pendingInputFails()) setControlText(savedText_);
        return true;
    }
    if (key.matches(QKeySequence::Paste) && rules_.active()) {
        paste();
        return true;
    }
    if (!isTypedCharacter(key)) return false;
    if (rules_.active() && !rules_.acceptsTyped(key.text())) return true;
    // Only the multi-line control needs this check; the line edit already enforces the length
    // through setMaxLength.
    if (lines_ && options_.maxLength > 0 && !lines_->textCursor().hasSelection() &&
        lines_->toPlainText().size() >= options_.maxLength)
        return true;
    const QString inCase = rules_.inCase(key.text());
    if (inCase == key.text()) return false;
    insertText(inCase, false);
    return true;
}

// Dropped files replace the whole text, one per line, with local files as paths and others as
// URLs.
void TTomeletEditField::dropFiles(const QDropEvent& drop) {
    QStringList paths;
    for (const QUrl& url : drop.mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    setControlText(paths.join(QChar('\n')));
}

// Gaining focus saves the text for Escape. Losing focus with text that does not pass sets the last
// error but keeps the text. The focus actions run only while the object is enabled, and they run
// immediately.
void TTomeletEditField::focusChanged(bool gained) {
    if (gained)
        savedText_ = controlText();
    else if (!inputValid())
        environment().variables().SetLastError(GetMessageText(MessageId::InvalidInputValue));
    if (!EnabledState() || hoverSuppressed(false)) return;
    RunObjectAction(gained ? setFocusAction_ : loseFocusAction_, ObjectSource::FocusChanged,
                    ObjectRunFlag::Immediate);
}

// Filters the inner control and, for multi-line fields, its viewport too; returning true keeps the
// event from reaching the control.
bool TTomeletEditField::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return filterKey(static_cast<QKeyEvent&>(*event));
    case QEvent::FocusIn:
        focusChanged(true);
        return false;
    case QEvent::FocusOut:
        focusChanged(false);
        return false;
    case QEvent::Enter:
        // Hover is reported only from the control itself, which is why the object's own
        // mouseEntered and mouseLeft do nothing.
        if (watched == &control()) TTomeletObj::mouseEntered();
        return false;
    case QEvent::Leave:
        if (watched == &control()) TTomeletObj::mouseLeft();
        return false;
    case QEvent::ContextMenu: {
        if (!rules_.active() || watched != &control()) return false;
        // The menu's paste keeps to the field's characters as the keyboard's does.
        std::unique_ptr<QMenu> menu(line_ ? line_->createStandardContextMenu()
                                          : lines_->createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            if (action->objectName() != QStringLiteral("edit-paste")) continue;
            // The standard paste action is cut from its own slot and tied to paste(), which
            // applies the rules.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { paste(); });
        }
        menu->exec(static_cast<QContextMenuEvent&>(*event).globalPos());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto& drag = static_cast<QDragMoveEvent&>(*event);
        // Focus follows a drag over the field.
        control().setFocus(Qt::OtherFocusReason);
        // Only drags carrying URLs without text are taken here, for dropFiles; text drags are left
        // to the control.
        if (drag.mimeData()->hasUrls() && !drag.mimeData()->hasText()) {
            drag.acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(*event);
        if (drop.mimeData()->hasText() && rules_.active()) {
            // Dropped text keeps to the field's characters as pasted text does.
            if (dropTextAt(drop.position().toPoint(), drop.mimeData()->text()))
                drop.acceptProposedAction();
            else
                drop.ignore();
            return true;
        }
        // Text drops without active rules go to the control, while drops of URLs alone replace the
        // text.
        if (!drop.mimeData()->hasUrls() || drop.mimeData()->hasText()) return false;
        dropFiles(drop);
        drop.acceptProposedAction();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto& release = static_cast<QMouseEvent&>(*event);
        if (release.button() != Qt::MiddleButton || !rules_.active()) return false;
        return pasteSelectionAt(release.position().toPoint());
    }
    default:
        return false;
    }
}

} // namespace tomelet
