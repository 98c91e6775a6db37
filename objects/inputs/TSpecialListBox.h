#pragma once

#include <QAbstractScrollArea>
#include <QTimer>
#include <functional>
#include <optional>

namespace tomelet {

class ListEntries;

// The list inside a list box: draws only the rows in view, one font line each, so a list of
// a million items scrolls and grows as fast as a short one. Clicks and keys select rows,
// one or (multi-select) several with Ctrl and Shift.
class TSpecialListBox : public QAbstractScrollArea {
public:
    TSpecialListBox(QWidget* parent, ListEntries& entries);

    void setMultiSelect(bool multiSelect) { multiSelect_ = multiSelect; }
    void setColours(const QColor& fill, const QColor& text);
    void setShowsFocusRect(std::function<bool()> showsFocusRect) {
        showsFocusRect_ = std::move(showsFocusRect);
    }
    // The entries changed from `from` on (all without); the view follows them.
    void entriesChanged(std::optional<std::size_t> from = std::nullopt);
    int rowHeight() const;
    // The row at a point of the viewport; -1 below the last.
    int rowAt(QPoint point) const;
    // Scrolls so that `row` is in view.
    void scrollTo(int row);
    // Selects `row` alone and shows it, as a click on it does.
    void pick(int row) { choose(row, Qt::NoModifier); }

    // The user changed the selection; double-clicked a row; released the right button inside.
    std::function<void()> onUserSelected;
    std::function<void()> onDoubleClicked;
    std::function<void()> onRightClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateScrollBars();
    int visibleRows() const;
    // Moves the caret to `row` and selects as a click with `modifiers` would.
    void choose(int row, Qt::KeyboardModifiers modifiers);
    int widestItem();

    ListEntries& entries_;
    bool multiSelect_ = false;
    QColor fill_ = Qt::white;
    QColor text_ = Qt::black;
    std::function<bool()> showsFocusRect_;
    int current_ = -1;
    int anchor_ = -1;
    // A script filling the list line by line shows it at most once a frame, not once a line.
    QTimer refresh_;
    bool repaintDue_ = false;
};

} // namespace tomelet
