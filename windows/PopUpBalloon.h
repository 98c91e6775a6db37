#pragma once

#include "windows/TPopUpPalette.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace tomelet {

enum class StemSide { Left, Top, Right, Bottom };

// Where a balloon goes and where its stem points.
struct BalloonLayout {
    QRect geometry;
    StemSide stem = StemSide::Bottom;
    // From the centre of the stem's side.
    int stemOffset = 0;
};

inline constexpr int BalloonInset = 8;
inline constexpr int BalloonStemLength = 16;
inline constexpr int BalloonStemHalfWidth = 5;

// A balloon for text of `textSize` pointing at `target` (screen coordinates): above the
// point with its stem below, unless that would leave the work area's top (then at the top
// with the stem on top); kept inside the work area sideways, its stem still pointing at the
// target as far as the stem may move from the side's centre.
BalloonLayout layoutBalloon(QSize textSize, QPoint target, const QRect& workArea);

// The drawing of a speech balloon: a cream body with rounded corners and a stem, over
// `backdrop` (what lay beneath on the screen), so the corners look transparent.
class TTomeletBalloon final : public QWidget {
public:
    TTomeletBalloon(QWidget* parent, QString text, StemSide stem, int stemOffset);
    void setBackdrop(QImage backdrop) { backdrop_ = std::move(backdrop); }

    static QColor backgroundColour() { return {255, 251, 240}; }
    static QColor borderColour() { return {178, 178, 162}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    StemSide stem_;
    int stemOffset_;
    QImage backdrop_;
};

// The Balloon pop-up.
class TPopUpBalloonForm final : public TPopUpPalette {
public:
    TPopUpBalloonForm(QWidget* owner, QString text, const QFont& font);
    // Shows the balloon pointing at `target` (screen coordinates) until dismissed.
    PopUpResult showAt(QPoint target, int displayTime);
    QString description() const override { return text_; }
    TTomeletBalloon* balloon() const { return balloon_; }

private:
    QString text_;
    TTomeletBalloon* balloon_ = nullptr;
};

} // namespace tomelet
