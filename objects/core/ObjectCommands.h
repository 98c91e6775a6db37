#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomelet {

class CommandRegistry;
class TSpecialWPRichText;
class TTLPageList;
struct ObjectReference;
struct TextWindowCall;

// Where the object commands find objects: the pages, and the open windows that hold objects
// (in window-list order).
struct ObjectPlaces {
    TTLPageList& pages;
    std::function<std::vector<QWidget*>()> windowBackgrounds;
    // Goes to a page as the page commands do; none where nothing may change the page.
    std::function<void(int pageIndex)> changePage = {};
    // The text window of a TextWindow line, opened or brought forward, and its text; none
    // where no window may open. The search reads the file first, with `readFile`.
    std::function<TSpecialWPRichText*(const TextWindowCall&)> showTextWindow = {};
    std::function<std::optional<std::string>(std::string_view file)> readFile = {};
};

// Binds the commands that address objects by name: showing, hiding, enabling, moving,
// sizing, stacking, focus, refresh, handles, information and the SetObject commands, and
// the routine for the commands forwarded to an object's class.
void bindObjectCommands(CommandRegistry& registry, ObjectPlaces places);

// MoveObject's move: the object takes `geometry` in its holder's coordinates, and the objects
// beside it on a shown page hear which part of the page was drawn anew.
void placeObject(const ObjectReference& found, const QRect& geometry, bool onShownPage);

} // namespace tomelet
