/*
 * Implements the pop-up menu. Rows are split from "|"-separated text and painted as fixed-height
 * text rows or thinner separators, with a scroll bar when they do not fit. Mouse movement
 * highlights a row and a press chooses it or cancels the menu. The keys move the highlight over
 * separators, Return chooses and Escape cancels. A typed letter that matches a row's accelerator
 * highlights that row and chooses it after a short delay. clientSize must run before choose,
 * because it sets the scroll bar's visibility and range, which rowRect and all the scrolling rely
 * on.
 */
#include "windows/PopUpMenu.h"

#include "objects/core/PlayerText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace tomelet {
namespace {

// Separator rows are this tall whatever the font.
constexpr int SeparatorHeight = 6;
// The text is inset this far from both sides of its row.
constexpr int TextMargin = 10;
// This is added to the widest row's text width when the menu fits itself.
constexpr int FittingExtra = 26;
// A one-pixel frame above and below the rows; rowRect starts the first row at half of this.
constexpr int FrameExtra = 2;
// The time a row highlighted by its accelerator stays lit before it is chosen.
constexpr int AcceleratorShowMilliseconds = 150;

} // namespace

QStringList menuRows(std::string_view items) {
    // Without this, splitting an empty string would give one empty row.
    if (items.empty()) return {};
    return toQString(items).split(QLatin1Char('|'));
}

QChar menuAccelerator(const QString& row) {
    const qsizetype at = row.indexOf(QLatin1Char('&'));
    // Only the first "&" counts: "A && &B" has none, because its first "&" is followed by another.
    // "Save&" has none, because the row ends there.
    if (at < 0 || at + 1 >= row.size()) return {};
    const QChar next = row[at + 1];
    if (next.isSpace() || next == QLatin1Char('&')) return {};
    return next;
}

// Rows are as tall as the font's bounding box for "My" plus 6 pixels; the scroll bar stays hidden
// until clientSize finds the rows overflow.
TPopUpMenuForm::TPopUpMenuForm(QWidget* owner, QStringList rows, const QFont& font)
    : TPopUpPalette(owner), rows_(std::move(rows)),
      rowHeight_(QFontMetrics(font).boundingRect(QStringLiteral("My")).height() + 6),
      scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    setFont(font);
    setMouseTracking(true);
    scrollBar_->hide();
    // The scroll bar's value is the pixel offset that rowRect subtracts from every row.
    QObject::connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        scrolled_ = value;
        update();
    });
    acceleratorDelay_.setSingleShot(true);
    acceleratorDelay_.setInterval(AcceleratorShowMilliseconds);
    // When the delay ends, whatever row is highlighted then is chosen.
    QObject::connect(&acceleratorDelay_, &QTimer::timeout, this,
                     [this] { chooseRow(highlighted_); });
    // Moving the mouse outside the menu clears the highlight.
    onOutsideMove = [this](QPoint) { highlight(-1); };
}

int TPopUpMenuForm::heightOf(int row) const {
    return isSeparator(row) ? SeparatorHeight : rowHeight_;
}

// With 10 rows of 20 px and maxRows 5, rowsHeight is 200 and height is 100 + 2 = 102. That
// scrolls, because 102 < 202, so the range is 0 to 100 with a page step of 102.
QSize TPopUpMenuForm::clientSize(int width, int maxRows, int workAreaHeight) {
    const QFontMetrics metrics(font());
    int widest = 0;
    int rowsHeight = 0;
    for (int row = 0; row < rows_.size(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(rows_[row]));
        rowsHeight += heightOf(row);
    }
    int height = rowsHeight;
    // The row limit counts in full row heights, even when some rows are thinner separators.
    if (maxRows > 0 && maxRows * rowHeight_ < height) height = maxRows * rowHeight_;
    height += FrameExtra;
    if (workAreaHeight < height) height = workAreaHeight;
    const bool scrolls = height < rowsHeight + FrameExtra;
    int clientWidth = width > 0 ? width : widest + FittingExtra;
    // A self-fitting width gains room for the scroll bar; a width given by the caller does not.
    if (scrolls && width <= 0) clientWidth += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scrollBar_->setVisible(scrolls);
    scrollBar_->setRange(0, std::max(0, rowsHeight + FrameExtra - height));
    scrollBar_->setPageStep(height);
    scrollBar_->setSingleStep(rowHeight_);
    return {clientWidth, height};
}

int TPopUpMenuForm::choose(const QRect& geometry) {
    const PopUpResult result = execute(geometry, 0);
    // chosen_ is 0-based, so it is shifted to the 1-based result; any other outcome gives 0.
    return result == PopUpResult::Chosen && chosen_ >= 0 ? chosen_ + 1 : 0;
}

QRect TPopUpMenuForm::rowRect(int row) const {
    // The top is found by summing the heights of the rows above; a visible scroll bar narrows the
    // row.
    int top = FrameExtra / 2 - scrolled_;
    for (int before = 0; before < row; ++before)
        top += heightOf(before);
    const int scrollBar = scrollBar_->isVisible() ? scrollBar_->width() : 0;
    return {0, top, width() - scrollBar, heightOf(row)};
}

int TPopUpMenuForm::rowAt(QPoint position) const {
    for (int row = 0; row < rows_.size(); ++row)
        if (rowRect(row).contains(position)) return row;
    return -1;
}

void TPopUpMenuForm::highlight(int row) {
    // Re-highlighting the same row neither scrolls nor repaints.
    if (row == highlighted_) return;
    highlighted_ = row;
    if (row >= 0 && scrollBar_->isVisible()) {
        const QRect shown = rowRect(row);
        // The view scrolls just enough to show the highlighted row whole, at the top or at the
        // bottom.
        if (shown.top() < 0) scrollBar_->setValue(scrolled_ + shown.top());
        if (shown.bottom() >= height())
            scrollBar_->setValue(scrolled_ + shown.bottom() - height() + 1);
    }
    update();
}

// For rows "A", "B", "-" with B lit, Down reaches the separator, runs off the end, turns back and
// lands on B again. Home starts at -1, so it lands on the first row that is not a separator.
void TPopUpMenuForm::moveHighlight(int from, int step) {
    int row = from;
    int turns = 0;
    do {
        row += step;
        if (row < 0 || row >= rows_.size()) {
            // This stops the search when every row is a separator.
            if (++turns > 2) return;
            step = -step;
            row = std::clamp(row, 0, int(rows_.size()) - 1);
        }
    } while (isSeparator(row) && turns <= 2);
    if (!isSeparator(row)) highlight(row);
}

void TPopUpMenuForm::chooseRow(int row) {
    // A press outside every row, or on a separator, cancels the menu.
    if (row < 0 || isSeparator(row)) {
        dismiss(PopUpResult::Cancelled);
        return;
    }
    chosen_ = row;
    dismiss(PopUpResult::Chosen);
}

void TPopUpMenuForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = QApplication::palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    painter.setFont(font());
    for (int row = 0; row < rows_.size(); ++row) {
        const QRect area = rowRect(row);
        // Rows scrolled wholly out of view are not drawn.
        if (area.bottom() < 0 || area.top() >= height()) continue;
        if (isSeparator(row)) {
            // A separator is a dark line with a light line just below it, across its middle.
            const int middle = area.top() + area.height() / 2 - 1;
            painter.setPen(colours.color(QPalette::Dark));
            painter.drawLine(area.left() + 1, middle, area.right() - 1, middle);
            painter.setPen(colours.color(QPalette::Light));
            painter.drawLine(area.left() + 1, middle + 1, area.right() - 1, middle + 1);
            continue;
        }
        const bool lit = row == highlighted_;
        if (lit) painter.fillRect(area, colours.color(QPalette::Highlight));
        painter.setPen(colours.color(lit ? QPalette::HighlightedText : QPalette::WindowText));
        painter.drawText(area.adjusted(TextMargin, 0, -TextMargin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rows_[row]);
    }
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPopUpMenuForm::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    // Hovering a separator or empty space clears the highlight.
    highlight(row >= 0 && !isSeparator(row) ? row : -1);
}

void TPopUpMenuForm::mousePressEvent(QMouseEvent* event) {
    chooseRow(rowAt(event->position().toPoint()));
}

void TPopUpMenuForm::leaveEvent(QEvent*) {
    highlight(-1);
}

void TPopUpMenuForm::wheelEvent(QWheelEvent* event) {
    // One wheel notch of 120 scrolls one row; a smaller delta divides down to no movement.
    if (scrollBar_->isVisible())
        scrollBar_->setValue(scrolled_ - event->angleDelta().y() / 120 * rowHeight_);
}

void TPopUpMenuForm::resizeEvent(QResizeEvent*) {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll bar sits inside the one-pixel frame on the right.
    scrollBar_->setGeometry(width() - extent - 1, 1, extent, height() - 2);
}

void TPopUpMenuForm::keyPressEvent(QKeyEvent* event) {
    // While an accelerator's choice is pending, keys are ignored so that the choice stands.
    if (acceleratorDelay_.isActive() || rows_.isEmpty()) return;
    switch (event->key()) {
    case Qt::Key_Up:
        // Up with nothing highlighted starts past the end, so it lands on the last selectable row.
        moveHighlight(highlighted_ < 0 ? int(rows_.size()) : highlighted_, -1);
        return;
    case Qt::Key_Down:
        moveHighlight(highlighted_, 1);
        return;
    case Qt::Key_Home:
        moveHighlight(-1, 1);
        return;
    case Qt::Key_End:
        moveHighlight(int(rows_.size()), -1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return with nothing highlighted does nothing.
        if (highlighted_ >= 0) chooseRow(highlighted_);
        return;
    case Qt::Key_Escape:
        dismiss(PopUpResult::Cancelled);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // The first row whose accelerator matches, ignoring case, wins; any other key, or a letter
    // with no match, beeps.
    if (typed.size() == 1 && typed[0].isLetterOrNumber()) {
        for (int row = 0; row < rows_.size(); ++row) {
            const QChar accelerator = menuAccelerator(rows_[row]);
            if (!accelerator.isNull() && accelerator.toLower() == typed[0].toLower()) {
                highlight(row);
                acceleratorDelay_.start();
                return;
            }
        }
    }
    QApplication::beep();
}

} // namespace tomelet
