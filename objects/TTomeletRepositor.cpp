/*
 * Passes each notification an object holder hears on to the objects that directObjects lists for
 * it, one at a time and in that list's order. Init, variable changes and layout reach the holder's
 * own base handling first and then each child. Page leave, page enter, repaint and host notices go
 * only to the children.
 */
#include "objects/TTomeletRepositor.h"

#include "objects/ObjectTree.h"

namespace tomelet {

void TTomeletRepositor::forEachChild(const std::function<void(TTomeletObj&)>& notify) {
    for (TTomeletObj* child : directObjects(*this))
        notify(*child);
}

// The holder sets itself up before any child does.
void TTomeletRepositor::ObjInit() {
    TTomeletObj::ObjInit();
    forEachChild([](TTomeletObj& child) { child.ObjInit(); });
}

void TTomeletRepositor::ObjVarChanged(std::string_view bracketName,
                                      std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    forEachChild([&](TTomeletObj& child) { child.ObjVarChanged(bracketName, value); });
}

// The base TTomeletObj handler is not called here, so only the children react.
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

void TTomeletRepositor::ObjHostNotify(int code) {
    forEachChild([code](TTomeletObj& child) { child.ObjHostNotify(code); });
}

} // namespace tomelet
