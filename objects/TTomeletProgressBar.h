#pragma once

#include <QWidget>

namespace tomelet {

// The progress bar of the player's own windows (the browser's status bar, the splash and
// transfer windows): a framed bar filled in green from the left as far as the position goes
// through the range, or the style's progress bar where the window is themed.
class TTomeletProgressBar : public QWidget {
public:
    explicit TTomeletProgressBar(QWidget* parent = nullptr);

    int Min() const { return min_; }
    // At most Max; the position rises to it when below.
    void setMin(int min);
    int Max() const { return max_; }
    // At least Min; the position falls to it when above.
    void setMax(int max);
    int Position() const { return position_; }
    // Clamped to Min..Max.
    void setPosition(int position);
    bool themed() const { return themed_; }
    void setThemed(bool themed);

    // The part of the bar that shows the position: inside the frame, from its left edge.
    QRect filledRect() const;

    QSize sizeHint() const override { return {150, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintThemed(QPainter& painter);
    void paintFrame(QPainter& painter);

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    bool themed_ = false;
};

} // namespace tomelet
