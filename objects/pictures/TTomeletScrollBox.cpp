#include "objects/pictures/TTomeletScrollBox.h"

#include "objects/pictures/TTomeletPicture.h"
#include "objects/pictures/TTomeletPictureBox.h"

#include <QCoreApplication>
#include <QScrollBar>

namespace tomelet {

TTomeletScrollBox::TTomeletScrollBox(TTomeletPicture& picture)
    : QScrollArea(&picture), surface_(new TTomeletPictureBox(picture, this)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The scroll bars keep the desktop's colours; only the corner between them takes the
    // picture's fill colour.
    auto* corner = new QWidget(this);
    corner->setAutoFillBackground(true);
    setCornerWidget(corner);
    // The surface grows to the box and never shrinks below the picture.
    setWidgetResizable(true);
    setWidget(surface_);
}

void TTomeletScrollBox::setPictureSize(QSize size) {
    surface_->setMinimumSize(size);
    // The scroll area would take the new size at its next layout pass; scripts that zoom and
    // then scroll need the ranges now.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layoutRequest);
}

void TTomeletScrollBox::setColour(QColor colour) {
    QPalette look = cornerWidget()->palette();
    look.setColor(QPalette::Window, colour);
    cornerWidget()->setPalette(look);
}

QPoint TTomeletScrollBox::scrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TTomeletScrollBox::setScrollPosition(QPoint position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

} // namespace tomelet
