/*
 * Lists the Qt children of a holder widget that are TTomeletObj objects, and walks them depth
 * first, going into those that report holdsObjects.
 */
#include "objects/core/ObjectTree.h"

#include "objects/core/TTomeletObj.h"

namespace tomelet {

std::vector<TTomeletObj*> directObjects(const QWidget& holder) {
    std::vector<TTomeletObj*> objects;
    // Children that are not page objects are skipped; the rest keep the order of children().
    for (QObject* child : holder.children())
        if (auto* object = dynamic_cast<TTomeletObj*>(child)) objects.push_back(object);
    return objects;
}

TTomeletObj* findInTree(const QWidget& holder, const std::function<bool(TTomeletObj&)>& visit) {
    for (TTomeletObj* object : directObjects(holder)) {
        if (visit(*object)) return object;
        // The walk only descends into objects that hold others, and it stops as soon as a nested
        // call finds a match.
        if (object->holdsObjects())
            if (TTomeletObj* found = findInTree(*object, visit)) return found;
    }
    return nullptr;
}

} // namespace tomelet
