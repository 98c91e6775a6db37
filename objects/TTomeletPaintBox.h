#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QPainter;

namespace tomelet {

// A surface its owner paints: before each paint the painter gets the box's font and its colour
// as brush. It never erases: what lies under it shows wherever the owner does not paint.
class TTomeletPaintBox : public QWidget {
public:
    explicit TTomeletPaintBox(QWidget* parent = nullptr);

    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);
    void setOnPaint(std::function<void(QPainter&)> onPaint) { onPaint_ = std::move(onPaint); }
    void setOnMouseEnter(std::function<void()> onEnter) { onMouseEnter_ = std::move(onEnter); }
    void setOnMouseLeave(std::function<void()> onLeave) { onMouseLeave_ = std::move(onLeave); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor colour_ = Qt::white;
    std::function<void(QPainter&)> onPaint_;
    std::function<void()> onMouseEnter_;
    std::function<void()> onMouseLeave_;
};

} // namespace tomelet
