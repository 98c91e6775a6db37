/*
 * Implements a read-only QTextEdit that shows rich text with hidden runs, double-underlined links
 * and merge fields. Content comes in through loadContent as RTF or plain text, and goes out
 * through saveRtf or the plain-text accessors, which strip object characters and field fillers. A
 * link click needs the mouse press and release on the same anchor target before the linkClicked_
 * callback runs. The link colour and a second underline line are painted over Qt's own drawing.
 * Bookmarks are hidden objects with anchor names that jumpToBookmark scrolls to, and flowOverflow
 * cuts off the text below the control's height and returns it as RTF.
 */
#include "objects/text/TSpecialWPRichText.h"

#include "objects/painting/FocusMarquee.h"
#include "objects/text/MergeFields.h"
#include "objects/text/richtext/RichTextFormat.h"
#include "objects/text/richtext/RtfReader.h"
#include "objects/text/richtext/RtfWriter.h"
#include "platform/CodePage.h"
#include "platform/qt/QtCursors.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>

namespace tomelet {
namespace {

QString withoutHiddenText(QString text) {
    // Object replacement characters hold hidden text and EmptyFieldText fills empty fields;
    // neither is visible text.
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(EmptyFieldText);
    // Paragraph ends as the clipboard and searches know them.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

bool isBookmarkNamed(const QTextCharFormat& format, const QString& name) {
    // A bookmark is a hidden-text object whose anchor names include the name, compared
    // case-insensitively.
    if (format.objectType() != HiddenTextObject) return false;
    for (const QString& anchor : format.anchorNames())
        if (anchor.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

TSpecialWPRichText::TSpecialWPRichText(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    // A transparent base lets the object's own background show behind the text.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, defaultColour_);
    setPalette(colours);
    document()->setDocumentMargin(0);
    setUndoRedoEnabled(false);
    // Copy starts off with empty captions until setAllowCopy is called again.
    setAllowCopy(false);
    // Hidden text is kept as object characters without a handler, which Qt lays out with no
    // width and draws as nothing.
}

void TSpecialWPRichText::loadContent(std::string_view bytes) {
    // isRtf decides from the bytes, so an RTF file loads as RTF whatever its name.
    if (isRtf(bytes)) {
        readRtf(bytes, *document());
    } else {
        setPlainText(QString::fromStdString(toUtf8(bytes)));
    }
    // Set to 0 again after each load, as in the constructor.
    document()->setDocumentMargin(0);
    // Extra selections hold cursors into the document, so the links are collected again for the
    // new content.
    colourLinks();
}

void TSpecialWPRichText::setLinkColour(const QColor& colour) {
    linkColour_ = colour;
    colourLinks();
}

// Painted over the text as extra selections: the colour shows without entering the document.
void TSpecialWPRichText::colourLinks() {
    QList<ExtraSelection> links;
    // An invalid colour leaves the list empty, which removes any earlier link colouring.
    if (linkColour_.isValid())
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextFragment piece = fragment.fragment();
                // Links are fragments with the DoubleUnderline property, and each gets one
                // selection spanning the fragment.
                if (!piece.charFormat().boolProperty(RichTextProperty::DoubleUnderline)) continue;
                ExtraSelection link;
                link.cursor = QTextCursor(document());
                link.cursor.setPosition(piece.position());
                link.cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
                link.format.setForeground(linkColour_);
                link.format.setUnderlineColor(linkColour_);
                links.append(link);
            }
    setExtraSelections(links);
}

std::string TSpecialWPRichText::saveRtf() const {
    return writeRtf(*document());
}

QString TSpecialWPRichText::plainText() const {
    return withoutHiddenText(document()->toPlainText());
}

QString TSpecialWPRichText::selectedPlainText() const {
    return withoutHiddenText(textCursor().selectedText());
}

void TSpecialWPRichText::setDefaultFont(const QFont& font) {
    document()->setDefaultFont(font);
}

void TSpecialWPRichText::setDefaultTextColour(const QColor& colour) {
    defaultColour_ = colour;
    QPalette colours = palette();
    colours.setColor(QPalette::Text, colour);
    setPalette(colours);
}

void TSpecialWPRichText::applyFont(const QFont& font, bool replaceStyle) {
    QTextCursor cursor(document());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Formats are gathered before any is applied, because setCharFormat can split or merge
        // fragments and would disturb the iteration over this block.
        std::vector<std::pair<QTextFragment, QTextCharFormat>> changes;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            QTextCharFormat format = fragment.fragment().charFormat();
            format.setFontFamilies(QStringList{font.family()});
            // Clearing the point size lets the pixel size set next decide the size alone.
            format.clearProperty(QTextFormat::FontPointSize);
            format.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
            const bool link = format.boolProperty(RichTextProperty::DoubleUnderline);
            if (replaceStyle) {
                format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
                format.setFontItalic(font.italic());
                // Links keep their underline even when the font has none.
                format.setFontUnderline(font.underline() || link);
                format.setFontStrikeOut(font.strikeOut());
            } else {
                if (font.bold()) format.setFontWeight(QFont::Bold);
                if (font.italic()) format.setFontItalic(true);
                if (font.underline()) format.setFontUnderline(true);
                if (font.strikeOut()) format.setFontStrikeOut(true);
            }
            changes.emplace_back(fragment.fragment(), format);
        }
        for (const auto& [fragment, format] : changes) {
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

void TSpecialWPRichText::setWordWrap(bool wrap) {
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TSpecialWPRichText::setScrollBars(bool shown) {
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TSpecialWPRichText::setLeftMargin(int pixels) {
    setViewportMargins(pixels, 0, 0, 0);
}

void TSpecialWPRichText::setAllowCopy(bool allow, const QString& copyCaption,
                                      const QString& selectAllCaption) {
    allowCopy_ = allow;
    copyCaption_ = copyCaption;
    selectAllCaption_ = selectAllCaption;
    // Links stay clickable either way; selecting with the mouse needs copy to be allowed.
    setTextInteractionFlags(allow ? Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                  : Qt::LinksAccessibleByMouse);
    viewport()->setCursor(allow ? QCursor(Qt::IBeamCursor)
                                : QtCursors::instance().cursor(CursorSlot::Application));
}

std::pair<QString, QString> TSpecialWPRichText::linkAt(const QPoint& position) const {
    const QString target = anchorAt(position);
    // An empty pair when no link is under the point.
    if (target.isEmpty()) return {};
    const QTextCursor at = cursorForPosition(position);
    const QTextBlock block = at.block();
    // The link's text: the neighbouring fragments of the block with the same target.
    QString text;
    bool inLink = false;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment piece = fragment.fragment();
        const bool sameTarget = piece.charFormat().anchorHref() == target;
        // Both ends count, so a position right at a fragment's edge belongs to it.
        const bool holdsPosition =
            piece.position() <= at.position() && at.position() <= piece.position() + piece.length();
        // Fragments with the target add up; a different fragment before the clicked one starts
        // over, and one after it ends the link. Example: with targets t, u, t, t and a click in
        // the third fragment, the text is that of the third and fourth.
        if (sameTarget) {
            text += piece.text();
            inLink = inLink || holdsPosition;
        } else if (inLink) {
            break;
        } else {
            text.clear();
        }
    }
    return {withoutHiddenText(text), target};
}

bool TSpecialWPRichText::hasBookmark(const QString& name) const {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (isBookmarkNamed(fragment.fragment().charFormat(), name)) return true;
    return false;
}

bool TSpecialWPRichText::jumpToBookmark(const QString& name) {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (!isBookmarkNamed(fragment.fragment().charFormat(), name)) continue;
            QTextCursor cursor(document());
            cursor.setPosition(fragment.fragment().position());
            setTextCursor(cursor);
            // cursorRect is in viewport coordinates, so adding its top to the scroll value brings
            // the bookmark to the top of the view.
            verticalScrollBar()->setValue(verticalScrollBar()->value() + cursorRect(cursor).top());
            return true;
        }
    return false;
}

int TSpecialWPRichText::find(const QString& text, int from) {
    if (text.isEmpty()) return -1;
    // With no flags QTextDocument::find matches case-insensitively from `from`; the match's start
    // is returned.
    const QTextCursor found = document()->find(text, from);
    if (found.isNull()) return -1;
    setTextCursor(found);
    ensureCursorVisible();
    return found.selectionStart();
}

std::string TSpecialWPRichText::flowOverflow() {
    // From the control's own size: a control made for the time of a flow is never shown,
    // so its viewport is never laid out.
    if (lineWrapMode() != QTextEdit::NoWrap)
        document()->setTextWidth(width() - viewportMargins().left());
    QAbstractTextDocumentLayout& layout = *document()->documentLayout();
    const int height = this->height();
    int split = -1;
    for (QTextBlock block = document()->begin(); block.isValid() && split < 0;
         block = block.next()) {
        const QRectF bounds = layout.blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        for (int index = 0; index < lines->lineCount(); ++index) {
            const QTextLine line = lines->lineAt(index);
            // The first line whose bottom passes the control's height starts the overflow: with
            // height 100, a line at 90 that is 15 high ends at 105 and splits there, although part
            // of it would show.
            if (bounds.top() + line.y() + line.height() > height) {
                split = block.position() + line.textStart();
                break;
            }
        }
    }
    // When everything fits, nothing is handed on and the document stays whole.
    if (split < 0) return {};
    QTextCursor rest(document());
    rest.setPosition(split);
    rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QTextDocument handedOn;
    // The overflow is copied into a separate document before it is removed here, and that copy is
    // what becomes RTF.
    QTextCursor(&handedOn).insertFragment(rest.selection());
    rest.removeSelectedText();
    return writeRtf(handedOn);
}

void TSpecialWPRichText::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Translating by the scroll offset lets underlines be drawn in document coordinates, and the
    // dirty rectangle is shifted the same way.
    painter.translate(-scrolled);
    paintDoubleUnderlines(painter, event->rect().translated(scrolled));
    // The marquee needs focus and a callback that returns true; it is drawn in viewport
    // coordinates, inset on every side.
    if (hasFocus() && focusMarquee_ && focusMarquee_()) {
        painter.resetTransform();
        paintFocusMarquee(painter,
                          viewport()->rect().adjusted(focusMarqueeInset_, focusMarqueeInset_,
                                                      -focusMarqueeInset_, -focusMarqueeInset_),
                          defaultColour_);
    }
}

// The whole view repaints, not just the caret, so the focus rectangle comes and goes.
void TSpecialWPRichText::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    viewport()->update();
}

void TSpecialWPRichText::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    viewport()->update();
}

// Qt underlines once; the second line of a link's double underline is drawn here, below
// the first. Only the blocks in `area` (document coordinates) are visited, so a long article
// scrolls as fast as a short one.
void TSpecialWPRichText::paintDoubleUnderlines(QPainter& painter, const QRect& area) const {
    QAbstractTextDocumentLayout& layout = *document()->documentLayout();
    // Starts at the block under the area's top-left, or at the document's start if none is hit.
    const QTextBlock first = document()->findBlock(layout.hitTest(area.topLeft(), Qt::FuzzyHit));
    for (QTextBlock block = first.isValid() ? first : document()->begin(); block.isValid();
         block = block.next()) {
        const QRectF bounds = layout.blockBoundingRect(block);
        // A table's cells follow each other in the text but lie side by side on the page.
        if (bounds.top() > area.bottom() && !QTextCursor(block).currentTable()) break;
        const QTextLayout* lines = block.layout();
        // Blocks not yet laid out, or lying wholly above the area, are skipped.
        if (!lines || lines->lineCount() == 0 || bounds.bottom() < area.top()) continue;
        const QPointF origin = bounds.topLeft();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const QTextCharFormat format = piece.charFormat();
            if (!format.boolProperty(RichTextProperty::DoubleUnderline)) continue;
            const QFontMetricsF metrics(format.font());
            // The link colour wins; otherwise a fragment without its own foreground uses the
            // default text colour, and one with a foreground uses its own.
            const QColor colour = linkColour_.isValid() ? linkColour_
                                  : format.foreground().style() == Qt::NoBrush
                                      ? defaultColour_
                                      : format.foreground().color();
            painter.setPen(QPen(colour, std::max(1.0, metrics.lineWidth())));
            const int start = piece.position() - block.position();
            const int end = start + piece.length();
            for (int index = 0; index < lines->lineCount(); ++index) {
                const QTextLine line = lines->lineAt(index);
                // Each laid-out line draws only its share of the fragment, so a link that wraps
                // gets a segment on every line.
                const int from = std::max(start, line.textStart());
                const int to = std::min(end, line.textStart() + line.textLength());
                if (from >= to) continue;
                // The second line lies two line widths below Qt's underline: with ascent 12,
                // underline position 2 and line width 1, it is 16.5 below the line's top.
                const qreal y = origin.y() + line.y() + line.ascent() + metrics.underlinePos() +
                                2 * std::max(1.0, metrics.lineWidth()) + 0.5;
                painter.drawLine(QPointF(origin.x() + line.cursorToX(from), y),
                                 QPointF(origin.x() + line.cursorToX(to), y));
            }
        }
    }
}

void TSpecialWPRichText::keyPressEvent(QKeyEvent* event) {
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // With arrowKeysScroll_ set, plain Up and Down scroll one step instead of moving the caret;
    // with Shift they go on to QTextEdit.
    if (arrowKeysScroll_ && arrow && !(event->modifiers() & Qt::ShiftModifier)) {
        verticalScrollBar()->triggerAction(event->key() == Qt::Key_Up
                                               ? QAbstractSlider::SliderSingleStepSub
                                               : QAbstractSlider::SliderSingleStepAdd);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TSpecialWPRichText::mousePressEvent(QMouseEvent* event) {
    // Only a left press remembers a link, and any other press clears it, so its release never
    // counts as a click.
    pressedLink_ =
        event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    QTextEdit::mousePressEvent(event);
}

void TSpecialWPRichText::mouseMoveEvent(QMouseEvent* event) {
    updatePointer(event->position().toPoint());
    QTextEdit::mouseMoveEvent(event);
}

void TSpecialWPRichText::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    // The pressed link is cleared on every release, whichever way the checks below go.
    const QString pressed = std::exchange(pressedLink_, QString());
    if (event->button() != Qt::LeftButton || pressed.isEmpty() || !linkClicked_) return;
    const auto [text, target] = linkAt(event->position().toPoint());
    // A press on one link and a release on another is no click.
    if (target == pressed) linkClicked_(text, target);
}

void TSpecialWPRichText::updatePointer(const QPoint& position) {
    if (!anchorAt(position).isEmpty())
        viewport()->setCursor(QtCursors::instance().cursor(CursorSlot::HotSpot));
    else
        viewport()->setCursor(allowCopy_ ? QCursor(Qt::IBeamCursor)
                                         : QtCursors::instance().cursor(CursorSlot::Application));
}

void TSpecialWPRichText::contextMenuEvent(QContextMenuEvent* event) {
    if (!allowCopy_) {
        // When ignored, the event passes on to the parent widget.
        event->ignore();
        return;
    }
    QMenu menu(this);
    QAction* copyItem = menu.addAction(copyCaption_, this, &QTextEdit::copy);
    // Copy is enabled only while text is selected, while Select All always is.
    copyItem->setEnabled(textCursor().hasSelection());
    menu.addAction(selectAllCaption_, this, &QTextEdit::selectAll);
    menu.exec(event->globalPos());
}

QMimeData* TSpecialWPRichText::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    // The clipboard gets plain text only, with object characters and field fillers dropped and no
    // formatting.
    data->setText(selectedPlainText());
    return data;
}

} // namespace tomelet
