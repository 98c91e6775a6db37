#pragma once

#include <QString>

class QWidget;

namespace tomelet {

// Tells the user in `window` where a print went: a short notice along the window's bottom
// edge that goes by itself after a few seconds and lets clicks through to the page. A notice
// that comes while one shows is added to it, so each file of a multi-page print is named.
void showPrintedFileNotice(QWidget& window, const QString& text);

} // namespace tomelet
