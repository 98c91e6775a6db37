#include "shell/printing/qt/PrintedPage.h"

#include "objects/ObjectTree.h"
#include "objects/TTomeletObj.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

#include <QPainter>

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
                    double scaleX, double scaleY) {
    const QRect area = pages.pageArea();
    painter.save();
    painter.setClipRect(printed);
    painter.translate(printed.topLeft());
    painter.scale(scaleX, scaleY);
    pages.renderPage(index, painter, -area.left(), -area.top());
    painter.restore();
}

} // namespace tomelet
