#pragma once

#include <QProxyStyle>

namespace tomelet {

// The menus' item sizes as the classic look fixes them, drawn by Qt's menu style: each menu
// has a picture column as large as its largest item picture (at most 64 x 64) and at least
// as large as a check mark; an item is (column + 8 + text + 12) pixels wide and as high as
// the column (plus 8 when it holds pictures) or the text + 4, whichever is more; a separator
// is 7 pixels high.
class MenuLook final : public QProxyStyle {
public:
    MenuLook();

    // The column of `menu` grows to hold a picture of `size`.
    static void widenPictureColumn(QWidget& menu, QSize size);
    // The picture column of `menu`: empty when no item of it has a picture.
    static QSize pictureColumn(const QWidget* menu);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

} // namespace tomelet
