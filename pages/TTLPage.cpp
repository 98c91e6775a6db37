/*
 * Keeps the page's background child covering the whole page: it is set to the page's rect at
 * creation and resized on every resize event.
 */
#include "pages/TTLPage.h"

#include "pages/TTomeletBackground.h"

#include <QResizeEvent>

namespace tomelet {

TTLPage::TTLPage(QWidget* container, std::string name, ImageCache& images, bool isMasterPage)
    : QWidget(container), name_(std::move(name)),
      background_(new TTomeletBackground(this, images, isMasterPage)) {
    setAttribute(Qt::WA_NoSystemBackground);
    background_->setGeometry(rect());
}

void TTLPage::resizeEvent(QResizeEvent* event) {
    background_->setGeometry(QRect(QPoint(0, 0), event->size()));
}

} // namespace tomelet
