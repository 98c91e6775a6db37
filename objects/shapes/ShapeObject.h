#pragma once

#include "objects/core/TTomeletObj.h"

#include <QPainterPath>

namespace tomelet {

// A page object that draws a figure instead of filling its rectangle: the page shows around
// the figure, and the mouse reaches what lies below wherever the figure is not drawn.
class ShapeObject : public TTomeletObj {
public:
    using TTomeletObj::TTomeletObj;

    bool IsTransparent() const override { return true; }
    void setLook(const ObjectLook& look) override;

protected:
    // Draws the figure over the client area in `look`.
    virtual void drawShape(QPainter& painter, const ObjectLook& look) const = 0;
    // Fills `outline` with the look's solid or pattern brush; nothing when hollow.
    void fillShape(QPainter& painter, const QPainterPath& outline, const ObjectLook& look) const;
    // Fills `outline` and then outlines it with the border pen centred on it.
    void fillAndOutline(QPainter& painter, const QPainterPath& outline,
                        const ObjectLook& look) const;
    // The client area less its last column and row, inset by half a border wider than one
    // pixel so that the border stays inside.
    QRectF drawingRect(const ObjectLook& look) const;
    // The figure changed shape: the area that takes the mouse follows it.
    void updateHitArea();

    bool paintsFrame() const override { return false; }
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The hit area was made for the part inside the holder only.
    bool hitAreaClipped_ = false;
};

} // namespace tomelet
