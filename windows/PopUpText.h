#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <string_view>

namespace tomelet {

// A pop-up's text: "|" separates its lines.
QString popUpText(std::string_view text);

// The size the text takes in `font`, tabs expanded; wrapped at `wrapWidth` when above 0.
QSize measurePopUpText(const QString& text, const QFont& font, int wrapWidth = 0);

} // namespace tomelet
