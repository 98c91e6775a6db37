#pragma once

#include "objects/core/ObjectLook.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QProgressBar;

namespace tomelet {

// The strip under a browser's page: the status text on one line, cut with an ellipsis, and while
// a page loads a progress bar at its right.
class BrowserStatusBar final : public QWidget {
public:
    static constexpr int StripHeight = 23;

    BrowserStatusBar(QWidget* parent, const ObjectLook& look, const QFont& font,
                     const QColor& textColour);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // 0 to 100; at 100 the bar shows full for a moment, then hides.
    void setProgress(int percent);
    const QProgressBar& progressBar() const { return *progress_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ObjectLook look_;
    QColor textColour_;
    QString text_;
    QProgressBar* progress_;
};

} // namespace tomelet
