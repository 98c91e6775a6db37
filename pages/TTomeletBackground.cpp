#include "pages/TTomeletBackground.h"

#include "pages/BackgroundPainter.h"
#include "platform/qt/QtBitmap.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace tomelet {
namespace {

BackgroundStyle backgroundStyle(std::int32_t value) {
    switch (value) {
    case 1:
        return BackgroundStyle::Gradient;
    case 2:
        return BackgroundStyle::Wallpaper;
    default:
        return BackgroundStyle::Solid;
    }
}

WallpaperStyle wallpaperStyle(std::int32_t value) {
    switch (value) {
    case 1:
        return WallpaperStyle::Centred;
    case 2:
        return WallpaperStyle::Stretched;
    default:
        return WallpaperStyle::Tiled;
    }
}

} // namespace

TTomeletBackground::TTomeletBackground(QWidget* parent, ImageCache& images, bool isMasterPage)
    : QWidget(parent), images_(images), isMasterPage_(isMasterPage) {
    // Every pixel is painted, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTomeletBackground::applyDefinition(const PageBackground& definition) {
    BackgroundLook look;
    look.style = backgroundStyle(definition.style);
    look.colour = definition.colour;
    look.gradientColour1 = definition.gradientColour1;
    look.gradientColour2 = definition.gradientColour2;
    look.gradientAngle = definition.gradientAngle;
    look.wallpaperFile = definition.wallpaperFile;
    look.wallpaperStyle = wallpaperStyle(definition.wallpaperStyle);
    setLook(look);
    showMasterPage_ = definition.showMasterPage;
    effect_ = definition.effect;
    effectOptions_ = definition.effectOptions;
    enterAction_ = definition.enterAction;
    exitAction_ = definition.exitAction;
}

void TTomeletBackground::setLook(const BackgroundLook& look) {
    if (look == look_) return;
    look_ = look;
    update();
}

void TTomeletBackground::setPageArea(const QRect& area) {
    if (area == pageArea_) return;
    pageArea_ = area;
    update();
    // Anchored objects dock inside the page area.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layoutRequest);
}

void TTomeletBackground::renderBackground(QPainter& painter, int dx, int dy) {
    const QRect whole = rect().translated(dx, dy);
    const QRect area = (pageArea_.isEmpty() ? rect() : pageArea_).translated(dx, dy);
    // Outside the page area (a window larger than the area) the plain colour shows.
    if (area != whole) painter.fillRect(whole, toQColor(look_.colour));
    paintBackground(painter, area, look_, images_);
}

void TTomeletBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    renderBackground(painter, 0, 0);
}

void TTomeletBackground::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The master layer covers the page it is carried onto. A page that was hidden when the
    // layer arrived learns its size only as it shows, so the layer follows here.
    for (QObject* child : children())
        if (auto* layer = dynamic_cast<TTomeletBackground*>(child)) layer->setGeometry(rect());
}

} // namespace tomelet
