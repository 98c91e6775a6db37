#pragma once

#include <QColor>
#include <QScrollArea>

namespace tomelet {

class TTomeletPicture;
class TTomeletPictureBox;

// The scroll box of a picture larger than its object: a painting surface of the picture's
// zoomed size, at least the box's own, with scroll bars where it does not fit.
class TTomeletScrollBox final : public QScrollArea {
public:
    explicit TTomeletScrollBox(TTomeletPicture& picture);

    TTomeletPictureBox& surface() const { return *surface_; }
    // The zoomed picture's size; the scroll ranges follow at once.
    void setPictureSize(QSize size);
    // The corner between the scroll bars.
    void setColour(QColor colour);
    QPoint scrollPosition() const;
    void setScrollPosition(QPoint position);

private:
    TTomeletPictureBox* surface_;
};

} // namespace tomelet
