#pragma once

#include "objects/core/ObjectLook.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

namespace tomelet {

class ImageCache;

// A tool bar button drawn from a strip of three equal frames side by side: up, hover, down.
class StripButton final : public QAbstractButton {
public:
    StripButton(QWidget* parent, QImage strip);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage strip_;
};

// The browser's navigation strip at its top: Back, Forward, Stop and Refresh from left to right,
// each a picture strip the publication supplies, on the object's fill colour. The buttons start
// disabled; the browser enables them as its page allows.
class BrowserToolBar final : public QWidget {
public:
    enum Button { Back, Forward, Stop, Refresh };

    BrowserToolBar(QWidget* parent, ImageCache& images, const ObjectLook& look);

    // As high as the tallest button, one pixel more for the line under it when the object has a
    // border.
    int stripHeight() const;
    StripButton& button(Button which) const { return *buttons_[which]; }
    void setButtonEnabled(Button which, bool enabled) { buttons_[which]->setEnabled(enabled); }
    std::function<void(Button)> onClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ObjectLook look_;
    std::array<StripButton*, 4> buttons_{};
};

// Whether the object draws a border, which the browser's bars separate themselves from by a line.
bool hasBorder(const ObjectLook& look);

} // namespace tomelet
