#include "shell/printing/qt/PrintedPage.h"

#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tomelet {
namespace {

// The objects that show on page `index`: its own and the master page's when it shows them.
template <typename Visit> void forShownObjects(const TTLPageList& pages, int index, Visit visit) {
    const TTLPage* page = pages.page(index);
    if (!page) return;
    for (TTomeletObj* object : directObjects(page->background()))
        visit(*object);
    if (index > 0 && page->background().ShowMasterPage())
        for (TTomeletObj* object : directObjects(pages.page(0)->background()))
            visit(*object);
}

} // namespace

PrintedPageSwitch::PrintedPageSwitch(TTLPageList& pages, int index)
    : pages_(pages), shownBefore_(pages.PageIndex()) {
    switchTo(index);
}

PrintedPageSwitch::~PrintedPageSwitch() {
    if (pages_.validIndex(shownBefore_)) switchTo(shownBefore_);
}

void PrintedPageSwitch::switchTo(int index) {
    if (index == pages_.PageIndex()) return;
    forShownObjects(pages_, pages_.PageIndex(), [](TTomeletObj& object) { object.ObjPageLeave(); });
    pages_.setPageIndex(index);
    forShownObjects(pages_, index, [](TTomeletObj& object) { object.ObjPageEnter(); });
}

QImage renderPageImage(TTLPageList& pages, int index) {
    const QRect area = pages.pageArea();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.renderPage(index, painter, -area.left(), -area.top());
    return image;
}

void drawPageScaled(TTLPageList& pages, int index, QPainter& painter, const QRect& printed,
                    double scaleX, double scaleY, double detail) {
    // Qt draws widgets onto a printer through pictures at the device's resolution; drawn first
    // into one of `detail` times the printed size, a page stays sharp and its file small.
    const QSize size(std::max(1, int(std::lround(printed.width() * detail))),
                     std::max(1, int(std::lround(printed.height() * detail))));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        const QRect area = pages.pageArea();
        QPainter onImage(&image);
        onImage.scale(scaleX * detail, scaleY * detail);
        pages.renderPage(index, onImage, -area.left(), -area.top());
    }
    painter.drawImage(printed, image);
}

} // namespace tomelet
