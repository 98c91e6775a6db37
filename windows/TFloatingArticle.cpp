#include "windows/TFloatingArticle.h"

#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <cmath>

namespace tomelet {
namespace {
// Room beside the text, as the window gives it.
constexpr int ExtraWidth = 8;
} // namespace

TFloatingArticle::TFloatingArticle(QWidget* parent) : TSpecialWPRichText(parent) {
    setAllowCopy(false);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
}

QSize TFloatingArticle::fittingSize() {
    setWordWrap(false);
    setScrollBars(false);
    QTextDocument& text = *document();
    text.setTextWidth(-1);
    const QSizeF extent = text.size();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {int(std::ceil(extent.width())) + scrollBar + ExtraWidth,
            int(std::ceil(extent.height()))};
}

void TFloatingArticle::finishLayout(bool wordWrap) {
    setWordWrap(wordWrap);
    setScrollBars(true);
}

} // namespace tomelet
