/*
 * Passes notifications down to a holder's direct children and docks its anchored children inside
 * alignmentArea. A resize reaches holderResized through resizeEvent. For a hidden holder it comes
 * straight from placeAt. Init, variable, layout and enabled-state changes run on the holder first
 * and then on its children. Page enter and leave, repaint, timer pause and host notifications go
 * only to the children.
 */
#include "objects/groups/TTomeletRepositor.h"

#include "objects/core/ObjectTree.h"
#include "objects/groups/AnchorLayout.h"

#include <QEvent>

namespace tomelet {

void TTomeletRepositor::forEachChild(const std::function<void(TTomeletObj&)>& notify) {
    for (TTomeletObj* child : directObjects(*this))
        notify(*child);
}

void TTomeletRepositor::placeAt(const QRect& geometry) {
    const QSize before = size();
    TTomeletObj::placeAt(geometry);
    // On a page not on show Qt holds the resize back until the page shows.
    if (size() != before && !isVisible()) holderResized();
}

void TTomeletRepositor::setEnabledState(bool enabled) {
    TTomeletObj::setEnabledState(enabled);
    // The holder's state is set first, then each child takes the same value.
    forEachChild([enabled](TTomeletObj& child) { child.setEnabledState(enabled); });
}

void TTomeletRepositor::alignChildren() {
    dockObjects(*this, directObjects(*this), alignmentArea());
}

void TTomeletRepositor::holderResized() {
    alignChildren();
}

bool TTomeletRepositor::event(QEvent* event) {
    if (isRealignRequest(*event)) {
        // The object whose change asked for the docking comes first among those level with it.
        dockObjects(*this, directObjects(*this), alignmentArea(), changedObject(*event));
        return true;
    }
    return TTomeletObj::event(event);
}

void TTomeletRepositor::resizeEvent(QResizeEvent* event) {
    TTomeletObj::resizeEvent(event);
    holderResized();
}

void TTomeletRepositor::ObjInit() {
    TTomeletObj::ObjInit();
    forEachChild([](TTomeletObj& child) { child.ObjInit(); });
}

void TTomeletRepositor::ObjVarChanged(std::string_view bracketName,
                                      std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    forEachChild([&](TTomeletObj& child) { child.ObjVarChanged(bracketName, value); });
}

void TTomeletRepositor::ObjTimerPause(std::string_view resume) {
    forEachChild([resume](TTomeletObj& child) { child.ObjTimerPause(resume); });
}

void TTomeletRepositor::ObjPageLeave() {
    forEachChild([](TTomeletObj& child) { child.ObjPageLeave(); });
}

void TTomeletRepositor::ObjPageEnter() {
    forEachChild([](TTomeletObj& child) { child.ObjPageEnter(); });
}

void TTomeletRepositor::ObjRepaint(const std::optional<QRect>& area) {
    forEachChild([&](TTomeletObj& child) { child.ObjRepaint(area); });
}

void TTomeletRepositor::ObjLayout() {
    TTomeletObj::ObjLayout();
    forEachChild([](TTomeletObj& child) { child.ObjLayout(); });
}

void TTomeletRepositor::ObjParentResized() {
    // Each nested holder docks its own children before passing the notice on, so the docking works
    // down the tree.
    alignChildren();
    forEachChild([](TTomeletObj& child) { child.ObjParentResized(); });
}

void TTomeletRepositor::ObjHostNotify(int code) {
    forEachChild([code](TTomeletObj& child) { child.ObjHostNotify(code); });
}

} // namespace tomelet
