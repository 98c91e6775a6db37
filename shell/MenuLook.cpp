/*
 * Sizes menu items over Qt's Fusion style. Each menu widget carries its picture column size in a
 * dynamic property: widenPictureColumn grows it as pictures are added, and pictureColumn reads it
 * back. pixelMetric enlarges the small icon size to that column, so pictures are drawn at its
 * size. sizeFromContents builds each item's width and height from the column, the text and the
 * fixed gaps below.
 */
#include "shell/MenuLook.h"

#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace tomelet {
namespace {

constexpr const char* PictureColumnProperty = "tomeletPictureColumn";
constexpr int SeparatorHeight = 7;
constexpr int ColumnGap = 8;
constexpr int TextGap = 12;
constexpr int PictureRowPadding = 8;
constexpr int TextRowPadding = 4;

} // namespace

MenuLook::MenuLook() : QProxyStyle(QStyleFactory::create("Fusion")) {}

void MenuLook::widenPictureColumn(QWidget& menu, QSize size) {
    // expandedTo grows each side on its own: a 16 x 32 picture after a 32 x 16 one leaves a 32 x
    // 32 column.
    menu.setProperty(PictureColumnProperty, pictureColumn(&menu).expandedTo(size));
}

QSize MenuLook::pictureColumn(const QWidget* menu) {
    if (!menu) return {};
    const QVariant column = menu->property(PictureColumnProperty);
    // QSize() is invalid and empty, so a menu without pictures keeps the base metric in
    // pixelMetric.
    return column.isValid() ? column.toSize() : QSize();
}

int MenuLook::pixelMetric(PixelMetric metric, const QStyleOption* option,
                          const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric != PM_SmallIconSize) return base;
    const QSize column = pictureColumn(widget);
    return std::max({base, column.width(), column.height()});
}

QSize MenuLook::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
    const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item) return base;
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {base.width(), SeparatorHeight};
    const QSize pictures = pictureColumn(widget);
    const int checkMark = QProxyStyle::pixelMetric(PM_IndicatorWidth, option, widget);
    const QSize column = pictures.expandedTo(QSize(checkMark, checkMark));
    QString text = item->text;
    text.replace('\t', "    ");
    const QFontMetrics metrics(item->font);
    const int width = column.width() + ColumnGap + metrics.horizontalAdvance(text) + TextGap;
    // For a 32 x 32 column, 100 pixels of text and a 16-pixel font, the width is 32 + 8 + 100 + 12
    // = 152 and the height is max(32 + 8, 16 + 4) = 40; as a submenu item it becomes 192 wide.
    const int height = std::max(column.height() + (pictures.isEmpty() ? 0 : PictureRowPadding),
                                metrics.height() + TextRowPadding);
    // An item that opens a submenu also needs room for its arrow.
    const int arrow = item->menuItemType == QStyleOptionMenuItem::SubMenu ? height : 0;
    return {width + arrow, height};
}

} // namespace tomelet
