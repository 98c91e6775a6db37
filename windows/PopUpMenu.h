#pragma once

#include "windows/TPopUpPalette.h"

#include <QString>
#include <QStringList>
#include <QTimer>

class QScrollBar;

namespace tomelet {

// The rows of a pop-up menu from its item text: "|" between rows, a row "-" a separator.
QStringList menuRows(std::string_view items);

// The accelerator of a row: the character after its first "&", unless that is a blank or
// another "&" or the row ends there.
QChar menuAccelerator(const QString& row);

// The Menu and MenuEx pop-up: one row per item, chosen with the mouse or the keys.
class TPopUpMenuForm final : public TPopUpPalette {
public:
    TPopUpMenuForm(QWidget* owner, QStringList rows, const QFont& font);

    // The client size for `width` (0 or less: fit the widest row) and `maxRows` (above 0:
    // at most that many rows show, the rest scroll), within `workAreaHeight`.
    QSize clientSize(int width, int maxRows, int workAreaHeight);
    // Shows the menu at `geometry` and waits: the chosen row's 1-based position, 0 when
    // cancelled.
    int choose(const QRect& geometry);
    QString description() const override { return rows_.join(QLatin1Char('|')); }

    int rowHeight() const { return rowHeight_; }
    int highlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isSeparator(int row) const { return rows_[row] == QLatin1String("-"); }
    int heightOf(int row) const;
    QRect rowRect(int row) const;
    int rowAt(QPoint position) const;
    void highlight(int row);
    // Moves the highlight by `step` from `from`, over separators, turning back at either end.
    void moveHighlight(int from, int step);
    void chooseRow(int row);

    QStringList rows_;
    int rowHeight_;
    int highlighted_ = -1;
    int chosen_ = -1;
    int scrolled_ = 0;
    QScrollBar* scrollBar_;
    QTimer acceleratorDelay_;
};

} // namespace tomelet
