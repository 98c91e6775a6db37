#pragma once

#include <QRect>
#include <vector>

class QEvent;
class QWidget;

namespace tomelet {

class TTomeletObj;

// ANCHOR= values: where an object docks inside its holder.
enum class Anchor { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4, Client = 5 };

// Docks the visible anchored objects of `objects` (all lying on `holder`) inside `area`:
// first every top one, then bottom, left, right and client; each takes its strip off the
// rectangle that remains. Within a pass the objects keep their order on the edge they dock
// to, so a re-layout keeps a stack of docked objects as it was; `changed`, the object whose
// change asked for the docking, comes first among those level with it.
void dockObjects(QWidget& holder, const std::vector<TTomeletObj*>& objects, QRect area,
                 TTomeletObj* changed = nullptr);

// The anchored object `changed` moved, changed size or was shown or hidden: its holder docks
// its objects again, unless the holder is docking them at this moment.
void requestRealign(QWidget& holder, TTomeletObj* changed);

// Whether `event` asks a holder to dock its objects again (a plain layout request does too),
// and the object whose change asked for it.
bool isRealignRequest(const QEvent& event);
TTomeletObj* changedObject(const QEvent& event);

} // namespace tomelet
