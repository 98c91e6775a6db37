#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace tomelet {

class TTomeletObj;

// The objects directly on `holder` (a page or window background, a group or a container),
// in the holder's object order: creation order as changed by ObjectToFront and ObjectToBack,
// which is also the stacking order from bottom to top.
std::vector<TTomeletObj*> directObjects(const QWidget& holder);

// Every object on `holder`, depth first: an object, then the objects it holds, then its next
// sibling. `visit` returns true to stop the walk; the object it stopped at is returned.
TTomeletObj* findInTree(const QWidget& holder, const std::function<bool(TTomeletObj&)>& visit);

} // namespace tomelet
