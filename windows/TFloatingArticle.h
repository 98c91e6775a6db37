#pragma once

#include "objects/text/TSpecialWPRichText.h"

#include <QSize>

namespace tomelet {

// The text of a text window: a rich-text or plain-text file shown read-only on white,
// without copying.
class TFloatingArticle final : public TSpecialWPRichText {
public:
    explicit TFloatingArticle(QWidget* parent);

    // The client size that shows the whole text without wrapping, with room for a vertical
    // scroll bar; measured with wrapping and scroll bars off.
    QSize fittingSize();
    // After measuring: wrapping as the window asks, scroll bars on.
    void finishLayout(bool wordWrap);
};

} // namespace tomelet
