/*
 * Keeps a background page's anchored objects docked by installing an event filter on the page. The
 * filter redocks on a resize, on a change of parent, or on a realign request, and it consumes the
 * request. A background whose parent is itself a background hands the request to that parent.
 * Otherwise the background docks itself, with the objects of the master layer it carries first and
 * its own objects after, so all of them share one area and one pass.
 */
#include "objects/groups/PageAlignment.h"

#include "objects/core/ObjectTree.h"
#include "objects/groups/AnchorLayout.h"
#include "pages/TTomeletBackground.h"

#include <QEvent>

namespace tomelet {
namespace {

// An empty page area falls back to the whole rectangle of the background.
QRect dockingArea(const TTomeletBackground& background) {
    return background.pageArea().isEmpty() ? background.rect() : background.pageArea();
}

// The master layer a page carries, if it carries it now.
TTomeletBackground* carriedMaster(const TTomeletBackground& page) {
    for (QObject* child : page.children())
        if (auto* layer = dynamic_cast<TTomeletBackground*>(child)) return layer;
    return nullptr;
}

void dockPage(TTomeletBackground& page, TTomeletObj* changed) {
    std::vector<TTomeletObj*> objects;
    // The master layer's objects go in front, so on ties they dock before the page's own objects.
    if (TTomeletBackground* master = carriedMaster(page)) objects = directObjects(*master);
    const std::vector<TTomeletObj*> own = directObjects(page);
    objects.insert(objects.end(), own.begin(), own.end());
    dockObjects(page, objects, dockingArea(page), changed);
}

class PageAlignmentFilter final : public QObject {
public:
    explicit PageAlignmentFilter(TTomeletBackground& background)
        : QObject(&background), background_(background) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &background_) return false;
        if (isRealignRequest(*event)) {
            align(changedObject(*event));
            // Returning true stops Qt from also delivering the request to the background.
            return true;
        }
        // A change of parent can move a master layer onto or off a page, and that changes which
        // holder docks it. Returning false lets the background still handle the event itself.
        if (event->type() == QEvent::Resize || event->type() == QEvent::ParentChange) align();
        return false;
    }

    void align(TTomeletObj* changed = nullptr) {
        if (auto* host = dynamic_cast<TTomeletBackground*>(background_.parentWidget()))
            requestRealign(*host, changed);
        else
            dockPage(background_, changed);
    }

private:
    TTomeletBackground& background_;
};

} // namespace

void keepPageAligned(TTomeletBackground& background) {
    auto* filter = new PageAlignmentFilter(background);
    background.installEventFilter(filter);
    filter->align();
}

} // namespace tomelet
