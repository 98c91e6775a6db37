#pragma once

#include <QWidget>
#include <string_view>
#include <vector>

namespace tomelet {

class TTLPageList;
class TTomeletObj;

// Where a name led: the object, the background that finally holds it, and its page's index
// in the page list (0 the master page), or -1 for an object on a window.
struct ObjectReference {
    TTomeletObj* object = nullptr;
    QWidget* holder = nullptr;
    int pageIndex = -1;

    explicit operator bool() const { return object != nullptr; }
};

// The object of that name, without regard to case: first on the open windows that hold
// objects (`windowBackgrounds`, in window-list order), then on the current page, then on
// every other page in page order. Within a background depth first in object order.
ObjectReference FindObject(const TTLPageList& pages, const std::vector<QWidget*>& windowBackgrounds,
                           std::string_view name);

// The custom window whose whole content the object is (its own object, not one inside it),
// or null: moving and sizing that object moves and sizes the window.
QWidget* windowOfWholeContent(const ObjectReference& reference);

// Whether the object's page is on show: a window's, the current page's, or the master
// page's while the current page shows it.
bool isOnShownPage(const TTLPageList& pages, const ObjectReference& reference);

} // namespace tomelet
