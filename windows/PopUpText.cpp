/*
 * Turns pop-up text from a script into display lines and measures it in a font for layout.
 */
#include "windows/PopUpText.h"

#include "objects/core/PlayerText.h"

#include <QFontMetrics>

namespace tomelet {

QString popUpText(std::string_view text) {
    // "One|Two" becomes two lines.
    return toQString(text).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

QSize measurePopUpText(const QString& text, const QFont& font, int wrapWidth) {
    const QFontMetrics metrics(font);
    const int flags = Qt::TextExpandTabs | (wrapWidth > 0 ? Qt::TextWordWrap : 0);
    // 100000 stands for an unbounded width and height when the text is not wrapped.
    const int width = wrapWidth > 0 ? wrapWidth : 100000;
    return metrics.boundingRect(QRect(0, 0, width, 100000), flags, text).size();
}

} // namespace tomelet
