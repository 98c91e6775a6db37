#pragma once

#include <QWidget>
#include <functional>

class QMouseEvent;
class QPainter;

namespace tomelet {

// A plain window its owner paints whole: nothing is erased before a paint, and a resize repaints
// only what it uncovers.
class TTomeletWinControl : public QWidget {
public:
    using MouseHandler = std::function<void(QMouseEvent&)>;

    explicit TTomeletWinControl(QWidget* parent = nullptr);

    void setOnPaint(std::function<void(QPainter&)> onPaint) { onPaint_ = std::move(onPaint); }
    void setOnMouseDown(MouseHandler handler) { onMouseDown_ = std::move(handler); }
    void setOnMouseMove(MouseHandler handler) { onMouseMove_ = std::move(handler); }
    void setOnMouseUp(MouseHandler handler) { onMouseUp_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(QPainter&)> onPaint_;
    MouseHandler onMouseDown_;
    MouseHandler onMouseMove_;
    MouseHandler onMouseUp_;
};

} // namespace tomelet
