/*
 * Builds every page's objects from the model and relays publication events to them: page leave and
 * show, closing, timer pause, and variable changes. Variable changes arrive through a
 * VariableStore subscription that is held for this object's lifetime. A page notification goes to
 * the direct objects of its background, and also to page 0's objects when a later page shows the
 * master page.
 */
#include "objects/core/PublicationObjects.h"

#include "engine/VariableStore.h"
#include "objects/core/ObjectEnvironment.h"
#include "objects/core/ObjectFactory.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "objects/groups/PageAlignment.h"
#include "objects/movement/ObjectMovements.h"
#include "objects/text/TTomeletLinkedArticle.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

namespace tomelet {
namespace {

// The first object in the Tab order of the page (the master page's objects included, when
// it shows on the page) that takes the focus gets it, as a Tab press would give it.
void focusFirstObject(QWidget& background) {
    // The walk follows the focus chain from just after the background until it returns to it. It
    // picks the first widget that takes Tab focus, is visible and enabled, lies inside the
    // background and belongs to a page object.
    for (QWidget* widget = background.nextInFocusChain(); widget && widget != &background;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled() &&
            background.isAncestorOf(widget) && owningObject(widget)) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

// The lambda captures this, and the id is kept so that the destructor can unsubscribe it.
PublicationObjects::PublicationObjects(TTLPageList& pages, ObjectEnvironment& environment)
    : pages_(pages), environment_(environment),
      subscription_(environment.variables().subscribe(
          [this](std::string_view name, std::optional<std::string_view> value) {
              variableChanged(name, value);
          })) {}

PublicationObjects::~PublicationObjects() {
    environment_.variables().unsubscribe(subscription_);
}

void PublicationObjects::create(const PublicationModel& model) {
    // Only pages present both in the list and in the model get objects; extra pages on either side
    // get none.
    const int count = std::min(pages_.count(), int(model.pages.size()));
    for (int index = 0; index < count; ++index) {
        TTomeletBackground& background = pages_.page(index)->background();
        // Objects are placed relative to the top-left of the page area.
        createObjects(background, model.pages[std::size_t(index)].objects, environment_,
                      background.pageArea().topLeft());
    }
    // Alignment runs only after all pages are built, and ObjInit runs after that.
    for (int index = 0; index < count; ++index)
        keepPageAligned(pages_.page(index)->background());
    forAllPages([](TTomeletObj& object) { object.ObjInit(); });
    std::vector<TTomeletObj*> inPageOrder;
    // This walk covers every page in the list, with each page's objects depth first, so linked
    // articles are chained in reading order.
    for (int index = 0; index < pages_.count(); ++index)
        findInTree(pages_.page(index)->background(), [&inPageOrder](TTomeletObj& object) {
            inPageOrder.push_back(&object);
            return false;
        });
    chainLinkedArticles(inPageOrder);
}

void PublicationObjects::forPage(int index, const std::function<void(TTomeletObj&)>& notify) const {
    if (const TTLPage* page = pages_.page(index))
        for (TTomeletObj* object : directObjects(page->background()))
            notify(*object);
}

void PublicationObjects::forPageAndShownMaster(
    int index, const std::function<void(TTomeletObj&)>& notify) const {
    forPage(index, notify);
    const TTLPage* page = pages_.page(index);
    // The master page's objects follow the page's own, and only for pages after index 0 that show
    // the master.
    if (index > 0 && page && page->background().ShowMasterPage()) forPage(0, notify);
}

void PublicationObjects::forAllPages(const std::function<void(TTomeletObj&)>& notify) const {
    for (int index = 0; index < pages_.count(); ++index)
        forPage(index, notify);
}

void PublicationObjects::pageLeaving(int index) {
    // Movements stop before any object hears that the page is being left.
    objectMovements().stopAll();
    forPageAndShownMaster(index, [](TTomeletObj& object) { object.ObjPageLeave(); });
}

void PublicationObjects::pageShown(int index) {
    forPageAndShownMaster(index, [](TTomeletObj& object) {
        object.ObjPageEnter();
        // ObjPageEnter comes first, then a repaint without an area, which counts as a full
        // repaint. A player made at ObjectSeen is created by that repaint.
        object.ObjRepaint(std::nullopt);
    });
    if (TTLPage* page = pages_.page(index)) focusFirstObject(page->background());
}

void PublicationObjects::closing() {
    objectMovements().stopAll();
    // Objects on every page hear about closing, not only the page that shows.
    forAllPages([](TTomeletObj& object) { object.ObjHostNotify(PublicationClosing); });
}

void PublicationObjects::timerPause(std::string_view resume) {
    forAllPages([resume](TTomeletObj& object) { object.ObjTimerPause(resume); });
}

void PublicationObjects::variableChanged(std::string_view bracketName,
                                         std::optional<std::string_view> value) {
    // The bracket name and optional value are passed through unchanged to every object reached.
    const auto notify = [&](TTomeletObj& object) { object.ObjVarChanged(bracketName, value); };
    // An assignment reaches every page. A change without a value (the clock, the window)
    // reaches what shows; other pages read such variables afresh when they paint.
    if (value)
        forAllPages(notify);
    else
        forPageAndShownMaster(pages_.PageIndex(), notify);
}

} // namespace tomelet
