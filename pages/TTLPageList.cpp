/*
 * Owns the stack of page widgets; the constructor and deleteAllPages create a nameless master page
 * at index 0. Only the current page is shown. setPageIndex fires OnPageChange before the switch
 * and OnPageChanged after it. applyMasterPage moves the master page's background into a page's
 * background, behind that page's objects, or back home to page 0. setPageArea and resizeEvent keep
 * every page, and the master background wherever it sits, at the same area and size.
 */
#include "pages/TTLPageList.h"

#include "pages/TTLPage.h"
#include "pages/TTomeletBackground.h"
#include "platform/CodePage.h"

#include <QPainter>
#include <QResizeEvent>
#include <stdexcept>

namespace tomelet {
namespace {

constexpr const char* InvalidPageIndex = "Invalid page index.";

} // namespace

TTLPageList::TTLPageList(QWidget* parent, ImageCache& images) : QWidget(parent), images_(images) {
    setAttribute(Qt::WA_NoSystemBackground);
    insertPage({}, 0);
}

TTLPage* TTLPageList::page(int index) const {
    return validIndex(index) ? pages_[std::size_t(index)] : nullptr;
}

int TTLPageList::indexOfName(std::string_view name) const {
    for (int index = 0; index < count(); ++index)
        if (equalsIgnoreCase(pages_[std::size_t(index)]->name(), name)) return index;
    return -1;
}

// index may equal count() to append; any index outside 0..count() throws std::out_of_range.
TTLPage& TTLPageList::insertPage(std::string name, int index) {
    if (index < 0 || index > count()) throw std::out_of_range(InvalidPageIndex);
    // The first page inserted into an empty list is made the master page.
    auto* created = new TTLPage(this, std::move(name), images_, pages_.empty());
    created->setGeometry(rect());
    created->hide();
    created->background().setPageArea(pageArea_);
    pages_.insert(pages_.begin() + index, created);
    // Inserting at or before the current page shifts it up by one, and nextPageIndex_ follows it;
    // for example, current page 2 with an insert at 1 becomes 3.
    if (pageIndex_ >= index) nextPageIndex_ = ++pageIndex_;
    return *created;
}

void TTLPageList::deleteAllPages() {
    // The master layer may sit on another page; home first, so each page takes only its own.
    applyMasterPage(0);
    for (TTLPage* page : pages_)
        delete page;
    pages_.clear();
    pageIndex_ = -1;
    nextPageIndex_ = -1;
    insertPage({}, 0);
}

std::vector<std::string> TTLPageList::pageNames() const {
    std::vector<std::string> names;
    // Starts at 1, so the master page's name is left out.
    for (std::size_t index = 1; index < pages_.size(); ++index)
        names.push_back(pages_[index]->name());
    return names;
}

void TTLPageList::setPageIndex(int index) {
    if (!validIndex(index)) throw std::out_of_range(InvalidPageIndex);
    // Selecting the current page again does nothing and fires no callbacks.
    if (index == pageIndex_) return;
    nextPageIndex_ = index;
    if (OnPageChange) OnPageChange(index);
    TTLPage* target = pages_[std::size_t(index)];
    // The target is shown and raised before the old page is hidden, so at no moment is neither
    // page visible.
    target->show();
    target->raise();
    // page() returns null for pageIndex_ -1, the value deleteAllPages leaves, so then nothing is
    // hidden.
    if (TTLPage* old = page(pageIndex_)) old->hide();
    pageIndex_ = index;
    if (OnPageChanged) OnPageChanged();
}

TTomeletBackground& TTLPageList::masterBackground() const {
    return pages_.front()->background();
}

void TTLPageList::applyMasterPage(int index) {
    TTomeletBackground& master = masterBackground();
    TTLPage* target = page(index);
    // Only a real page, index above 0, whose background asks for the master page hosts it; the
    // master then takes the host's geometry, page area and look.
    if (index > 0 && target && target->background().ShowMasterPage()) {
        TTomeletBackground& host = target->background();
        if (master.parentWidget() != &host) {
            master.setParent(&host);
            master.show();
        }
        master.setGeometry(host.rect());
        master.setPageArea(host.pageArea());
        master.setLook(host.look());
        // Behind every object of the page.
        master.lower();
        return;
    }
    // Otherwise the master background returns to page 0 and drops any look it borrowed.
    if (master.parentWidget() != pages_.front()) {
        master.setParent(pages_.front());
        master.setGeometry(pages_.front()->rect());
        master.setPageArea(pageArea_);
        master.show();
    }
    master.setLook(BackgroundLook{});
    master.lower();
}

void TTLPageList::setPageArea(const QRect& area) {
    pageArea_ = area;
    for (TTLPage* each : pages_)
        each->background().setPageArea(area);
    masterBackground().setPageArea(area);
}

void TTLPageList::renderPage(int index, QPainter& painter, int dx, int dy) const {
    if (TTLPage* shown = page(index))
        shown->background().render(&painter, QPoint(dx, dy), QRegion(), QWidget::DrawChildren);
}

void TTLPageList::resizeEvent(QResizeEvent* event) {
    const QRect whole(QPoint(0, 0), event->size());
    for (TTLPage* each : pages_)
        each->setGeometry(whole);
    TTomeletBackground& master = masterBackground();
    // The master background follows the size of whatever it currently sits in, page 0 or a host
    // background.
    if (master.parentWidget()) master.setGeometry(master.parentWidget()->rect());
}

} // namespace tomelet
