/*
 * Draws a list box's rows itself on a scroll area's viewport, reading texts and selection flags
 * straight from the shared ListEntries instead of copying them. The vertical scroll bar counts
 * rows and the horizontal one counts pixels, up to the widest item the entries cache. Edits arrive
 * through entriesChanged, which clamps the caret and the anchor and starts a single-shot timer
 * that updates the scroll bars and repaints at most once per 16 ms frame. Mouse and key input go
 * through choose, which applies the selection rules, scrolls the row into view, repaints and calls
 * onUserSelected.
 */
#include "objects/inputs/TSpecialListBox.h"

#include "objects/core/PlayerText.h"
#include "objects/inputs/ListEntries.h"
#include "objects/painting/FocusMarquee.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace tomelet {
namespace {

QString drawnText(std::string_view item) {
    // Painting and measuring both cut the text to MeasuredLength, so measured widths match what is
    // drawn.
    return toQString(item.substr(0, ListEntries::MeasuredLength));
}

} // namespace

TSpecialListBox::TSpecialListBox(QWidget* parent, ListEntries& entries)
    : QAbstractScrollArea(parent), entries_(entries) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    constexpr int FrameMilliseconds = 16;
    refresh_.setSingleShot(true);
    refresh_.setInterval(FrameMilliseconds);
    // The timer is started only when idle, so all edits within one frame share one scroll bar
    // update and at most one repaint.
    connect(&refresh_, &QTimer::timeout, this, [this] {
        updateScrollBars();
        if (repaintDue_) viewport()->update();
        repaintDue_ = false;
    });
}

void TSpecialListBox::setColours(const QColor& fill, const QColor& text) {
    fill_ = fill;
    text_ = text;
    viewport()->update();
}

int TSpecialListBox::rowHeight() const {
    // Keeping it at least 1 prevents division by zero in visibleRows and rowAt.
    return std::max(1, QFontMetrics(font()).height());
}

int TSpecialListBox::visibleRows() const {
    // Counts at least one row even when the viewport is shorter than a row.
    return std::max(1, viewport()->height() / rowHeight());
}

int TSpecialListBox::widestItem() {
    const QFontMetrics metrics(font());
    return entries_.widest(
        [&metrics](std::string_view item) { return metrics.horizontalAdvance(drawnText(item)); });
}

void TSpecialListBox::entriesChanged(std::optional<std::size_t> from) {
    const int count = int(entries_.count());
    // On an empty list current_ becomes -1, and anchor_ follows it.
    if (current_ >= count) current_ = count - 1;
    if (anchor_ >= count) anchor_ = current_;
    // Items filled in below the rows in view change nothing on screen but the scroll bar.
    const std::size_t pastView = std::size_t(verticalScrollBar()->value() + visibleRows() + 1);
    if (!from || *from < pastView) repaintDue_ = true;
    if (!refresh_.isActive()) refresh_.start();
}

void TSpecialListBox::updateScrollBars() {
    const int count = int(entries_.count());
    verticalScrollBar()->setPageStep(visibleRows());
    // The range stops at count minus the visible rows so the last page is full: 50 items with 20
    // rows give 0..30.
    verticalScrollBar()->setRange(0, std::max(0, count - visibleRows()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // Four pixels beyond the widest item leave room for the 2-pixel indent that paintEvent draws
    // with.
    horizontalScrollBar()->setRange(0, std::max(0, widestItem() + 4 - viewport()->width()));
}

int TSpecialListBox::rowAt(QPoint point) const {
    const int row = verticalScrollBar()->value() + point.y() / rowHeight();
    // Points above the viewport, or below the last item, give -1.
    return point.y() >= 0 && row < int(entries_.count()) ? row : -1;
}

void TSpecialListBox::scrollTo(int row) {
    // The ranges are updated first so that `row` fits even before the pending timer fires.
    updateScrollBars();
    QScrollBar& bar = *verticalScrollBar();
    // Scrolls as little as needed: a row above the view goes to the top, a row below it to the
    // bottom. With 20 visible rows at value 0, row 25 gives value 6.
    if (row < bar.value())
        bar.setValue(row);
    else if (row >= bar.value() + visibleRows())
        bar.setValue(row - visibleRows() + 1);
}

void TSpecialListBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int height = rowHeight();
    const int first = verticalScrollBar()->value();
    // The horizontal scroll value shifts every row's text left by that many pixels.
    const int left = -horizontalScrollBar()->value();
    const int count = int(entries_.count());
    const QColor textColour =
        isEnabled() ? text_ : palette().color(QPalette::Disabled, QPalette::Text);
    painter.setFont(font());
    int y = 0;
    // Only rows from the scroll position down to the viewport's bottom are drawn, whatever the
    // list's length.
    for (int row = first; row < count && y < viewport()->height(); ++row, y += height) {
        const QRect line(0, y, viewport()->width(), height);
        const bool selected = entries_.selected(std::size_t(row));
        painter.fillRect(line, selected ? palette().color(QPalette::Highlight) : fill_);
        painter.setPen(selected ? palette().color(QPalette::HighlightedText) : textColour);
        painter.drawText(line.adjusted(left + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         drawnText(entries_.text(std::size_t(row))));
        // showsFocusRect_ may be empty, so it is tested before it is called.
        if (row == current_ && hasFocus() && showsFocusRect_ && showsFocusRect_())
            paintFocusMarquee(painter, line, painter.pen().color());
    }
    // The viewport does not fill its own background, so the space below the last row is painted
    // explicitly.
    if (y < viewport()->height())
        painter.fillRect(QRect(0, y, viewport()->width(), viewport()->height() - y), fill_);
}

void TSpecialListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TSpecialListBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font invalidates every cached width.
        entries_.forgetWidths();
        updateScrollBars();
    }
}

void TSpecialListBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Gaining focus without a caret puts the caret on the first selected item, or on item 0.
    if (current_ < 0 && entries_.count() > 0) current_ = int(entries_.firstSelected().value_or(0));
    viewport()->update();
}

void TSpecialListBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TSpecialListBox::choose(int row, Qt::KeyboardModifiers modifiers) {
    if (row < 0 || row >= int(entries_.count())) return;
    current_ = row;
    // A plain click, or any click on a single-select list, selects the row alone. Ctrl toggles the
    // row. Shift selects from the anchor to the row, keeping the earlier selection when Ctrl is
    // also held. Shift leaves the anchor in place, so repeated Shift-clicks all extend from the
    // same row.
    if (!multiSelect_) {
        entries_.clearSelection();
        entries_.select(std::size_t(row), true);
        anchor_ = row;
    } else if ((modifiers & Qt::ShiftModifier) && anchor_ >= 0) {
        if (!(modifiers & Qt::ControlModifier)) entries_.clearSelection();
        // Example: anchor 3 and a Shift-click on row 7 select rows 3 to 7.
        for (int each = std::min(anchor_, row); each <= std::max(anchor_, row); ++each)
            entries_.select(std::size_t(each), true);
    } else if (modifiers & Qt::ControlModifier) {
        entries_.select(std::size_t(row), !entries_.selected(std::size_t(row)));
        anchor_ = row;
    } else {
        entries_.clearSelection();
        entries_.select(std::size_t(row), true);
        anchor_ = row;
    }
    scrollTo(row);
    viewport()->update();
    if (onUserSelected) onUserSelected();
}

void TSpecialListBox::mousePressEvent(QMouseEvent* event) {
    // Any button takes focus, but only the left one selects.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        choose(rowAt(event->position().toPoint()), event->modifiers());
}

void TSpecialListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(event->position().toPoint());
    // A double-click below the last row changes nothing and does not report a double-click.
    if (row < 0) return;
    choose(row, event->modifiers());
    if (onDoubleClicked) onDoubleClicked();
}

void TSpecialListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton &&
        viewport()->rect().contains(event->position().toPoint()) && onRightClicked)
        onRightClicked();
}

void TSpecialListBox::keyPressEvent(QKeyEvent* event) {
    const int count = int(entries_.count());
    if (count == 0) return QAbstractScrollArea::keyPressEvent(event);
    // With no caret, paging and the other moves count from row 0.
    const int from = std::max(current_, 0);
    int row = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        // With no caret, Up and Down both go to the first row.
        row = current_ < 0 ? 0 : std::max(0, from - 1);
        break;
    case Qt::Key_Down:
        row = current_ < 0 ? 0 : std::min(count - 1, from + 1);
        break;
    case Qt::Key_PageUp:
        // Paging moves one row less than a page, so one row of the old page stays in view. With 20
        // visible rows, PageDown from caret 30 goes to 49.
        row = std::max(0, from - visibleRows() + 1);
        break;
    case Qt::Key_PageDown:
        row = std::min(count - 1, from + visibleRows() - 1);
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = count - 1;
        break;
    case Qt::Key_Space:
        if (multiSelect_ && current_ >= 0) {
            // Space toggles the caret row the way a Ctrl-click would.
            choose(current_, Qt::ControlModifier);
            return;
        }
        return QAbstractScrollArea::keyPressEvent(event);
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    // Ctrl moves the caret of a multi-select list without selecting.
    if (multiSelect_ && (event->modifiers() & Qt::ControlModifier) &&
        !(event->modifiers() & Qt::ShiftModifier)) {
        current_ = row;
        scrollTo(row);
        viewport()->update();
        return;
    }
    choose(row, event->modifiers());
}

} // namespace tomelet
