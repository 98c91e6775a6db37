#pragma once

#include "windows/TPopUpPalette.h"

#include <QRect>
#include <QString>

namespace tomelet {

inline constexpr int StickyNoteInset = 8;

// Where a sticky note goes and the width its text wraps at (0: no wrapping). (x, y) are page
// coordinates, -1 centring on the page; `textWidth` is the text's unwrapped width and
// `textHeight` measures the text wrapped at a given width.
struct StickyNoteLayout {
    QRect geometry;
    int wrapWidth = 0;
};
StickyNoteLayout layoutStickyNote(int textWidth,
                                  const std::function<int(int wrapWidth)>& textHeight, int x, int y,
                                  QPoint pageOrigin, QSize pageSize, const QRect& workArea,
                                  int shadowDepth = 0);

// The drawing of a sticky note: a body in the tooltip colour framed in grey, with a shadow
// band below it when it has a shadow depth.
class TTomeletStickyNote final : public QWidget {
public:
    TTomeletStickyNote(QWidget* parent, QString text, int shadowDepth = 0);
    static QColor frameColour() { return {118, 118, 118}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int shadowDepth_;
};

// The StickyNote pop-up.
class TPopUpStickyNoteForm final : public TPopUpPalette {
public:
    TPopUpStickyNoteForm(QWidget* owner, QString text, const QFont& font);
    PopUpResult showAt(int x, int y, QPoint pageOrigin, QSize pageSize, int displayTime);
    QString description() const override { return text_; }
    TTomeletStickyNote* note() const { return note_; }

private:
    QString text_;
    TTomeletStickyNote* note_ = nullptr;
};

} // namespace tomelet
