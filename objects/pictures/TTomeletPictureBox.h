#pragma once

#include <QWidget>

namespace tomelet {

class TTomeletPicture;

// The painting surface inside a picture's scroll box: the picture draws on it and hears its
// mouse.
class TTomeletPictureBox final : public QWidget {
public:
    TTomeletPictureBox(TTomeletPicture& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTomeletPicture& picture_;
};

} // namespace tomelet
