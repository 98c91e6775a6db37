/*
 * Registers the script commands that act on named objects. Each command finds its object by name
 * through findOrReport. Show, hide, enable, disable, move and size are handled here. The rest go
 * through routeToObject: first to the RoutedCommands table that every object answers, then to the
 * class families, each of which runs only on objects of its own class. Moving, sizing, showing and
 * hiding hold a CartoonPause while they change the page, then tell the object's neighbours which
 * area was redrawn. Commands open to web pages are bound with a check that can refuse them for the
 * object found.
 */
#include "objects/core/ObjectCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "objects/browser/BrowserCommands.h"
#include "objects/core/ObjectInfo.h"
#include "objects/core/ObjectLookup.h"
#include "objects/core/ObjectStyleCommands.h"
#include "objects/core/ObjectTree.h"
#include "objects/core/TTomeletObj.h"
#include "objects/inputs/ListBoxCommands.h"
#include "objects/inputs/TrackBarCommands.h"
#include "objects/media/FlashCommands.h"
#include "objects/media/MediaPlayerCommands.h"
#include "objects/movement/AnimatorCommands.h"
#include "objects/movement/TimerCommands.h"
#include "objects/pictures/PictureCommands.h"
#include "objects/text/ArticleCommands.h"
#include "pages/CartoonPause.h"
#include "pages/ScreenTransition.h"
#include "pages/TTLPage.h"
#include "pages/TTLPageList.h"
#include "pages/TTomeletBackground.h"

#include <algorithm>
#include <optional>

namespace tomelet {
namespace {

bool isTimer(const TTomeletObj& object) {
    return object.ObjType() == ObjectType::Timer;
}

// The objects beside `object` hear which part of the page was drawn anew.
void announceRepaint(const ObjectReference& reference, const QRect& area) {
    for (TTomeletObj* neighbour : directObjects(*reference.holder))
        neighbour->ObjRepaint(area);
}

// ShowObject and HideObject: with an effect the object's rectangle changes through the
// transition; without one Qt composes the page off screen and shows the result in one step, so
// the change never flickers.
void showOrHide(CommandCall& call, const ObjectPlaces& places, bool visible) {
    const ObjectReference found = findOrReport(call, places);
    // Timers are left alone here, as they are by MoveObject and SizeObject.
    if (!found || isTimer(*found.object)) return;
    TTomeletObj& object = *found.object;
    // On a page that is not on show, the visibility changes with no transition and no repaint
    // announcement.
    if (!isOnShownPage(places.pages, found)) return object.setVisibleState(visible);
    const CartoonPause cartoonsHold;
    const QRect area = object.pageRect();
    const std::string& effect = call.arguments[2];
    // The transition runs only for a named effect on a visible holder. The before picture is taken
    // before the change and the after picture right after it, both of the object's page rectangle.
    const bool animated = !effect.empty() && found.holder->isVisible();
    const QImage before = animated ? renderShownArea(*found.holder, area) : QImage();
    object.setVisibleState(visible);
    if (animated)
        playTransitionOnScreen(
            *found.holder, area, before,
            {effect, call.arguments[3], 0, {}, renderShownArea(*found.holder, area), {}});
    // Neighbours hear of the changed area first; then the object lays itself out again.
    announceRepaint(found, area);
    object.ObjLayout();
}

void enableOrDisable(CommandCall& call, const ObjectPlaces& places, bool enabled) {
    if (const ObjectReference found = findOrReport(call, places)) {
        found.object->setEnabledState(enabled);
        found.object->update();
    }
}

// The page origin for objects on a page; a window's objects are placed as given.
QPoint originFor(const ObjectReference& reference) {
    // Page coordinates are offset by the page area: with the page area at (20, 10), MoveObject to
    // (5, 5) places the object at (25, 15).
    if (auto* background = dynamic_cast<TTomeletBackground*>(reference.holder);
        background && reference.pageIndex >= 0)
        return background->pageArea().topLeft();
    return {};
}

void place(const ObjectReference& found, const ObjectPlaces& places, const QRect& geometry) {
    placeObject(found, geometry, isOnShownPage(places.pages, found));
}

void moveObject(CommandCall& call, const ObjectPlaces& places) {
    const ObjectReference found = findOrReport(call, places);
    if (!found || isTimer(*found.object)) return;
    const QPoint given(integerArgument(call.arguments[2]), integerArgument(call.arguments[3]));
    // The publication window's client coordinates, whether the window floats or is its child.
    if (QWidget* window = windowOfWholeContent(found)) {
        QWidget& publication = *places.pages.window();
        // A floating window gets screen coordinates taken from the publication window. A child
        // window gets the point mapped into its parent's coordinates.
        window->move(window->isWindow() ? publication.mapToGlobal(given)
                                        : window->parentWidget()->mapFrom(&publication, given));
        return;
    }
    place(found, places, QRect(given + originFor(found), found.object->size()));
}

void sizeObject(CommandCall& call, const ObjectPlaces& places) {
    const ObjectReference found = findOrReport(call, places);
    if (!found || isTimer(*found.object)) return;
    // Negative sizes become 0.
    const QSize size(std::max(0, integerArgument(call.arguments[2])),
                     std::max(0, integerArgument(call.arguments[3])));
    if (QWidget* window = windowOfWholeContent(found)) {
        // A window the user may not size keeps that: it only takes the new size.
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(size);
        else
            window->resize(size);
        return;
    }
    // Sizing keeps the object's current position.
    place(found, places, QRect(found.object->pos(), size));
}

void objectToBack(const ObjectReference& found) {
    found.object->lower();
    // The master layer stays behind every object of the page that shows it.
    for (QObject* child : found.holder->children())
        if (auto* master = dynamic_cast<TTomeletBackground*>(child)) master->lower();
}

void focusObject(const ObjectReference& found) {
    // The object's window is activated before the object takes the focus.
    found.holder->window()->activateWindow();
    found.object->focusByScript();
}

// The forwarded commands that every object answers.
struct RoutedCommand {
    CommandId id;
    void (*run)(CommandCall& call, const ObjectReference& found, const ObjectPlaces& places);
};

constexpr RoutedCommand RoutedCommands[] = {
    {CommandId::ObjectToFront, [](CommandCall&, const ObjectReference& found,
                                  const ObjectPlaces&) { found.object->raise(); }},
    {CommandId::ObjectToBack,
     [](CommandCall&, const ObjectReference& found, const ObjectPlaces&) { objectToBack(found); }},
    {CommandId::FocusObject,
     [](CommandCall&, const ObjectReference& found, const ObjectPlaces&) { focusObject(found); }},
    {CommandId::RefreshObject, [](CommandCall&, const ObjectReference& found,
                                  const ObjectPlaces&) { found.object->refreshByScript(); }},
    {CommandId::GetObjectHandle,
     [](CommandCall& call, const ObjectReference& found, const ObjectPlaces&) {
         // The handle is written as decimal text into the variable named by argument 2.
         call.variables.SetVariable(call.arguments[2], std::to_string(found.object->handle()));
     }},
    {CommandId::PictureMagnify, [](CommandCall& call, const ObjectReference& found,
                                   const ObjectPlaces&) { pictureMagnify(call, *found.object); }},
    {CommandId::ArticleJumpTo, articleJumpTo},
};

// The commands of a class of objects go to the object when it is of that class.
const ObjectCommandFamily* const ClassFamilies[] = {
    &animatorCommands(), &timerCommands(),       &trackBarCommands(), &listBoxCommands(),
    &browserCommands(),  &mediaPlayerCommands(), &flashCommands(),
};

const RoutedCommand* routedCommand(CommandId id) {
    for (const RoutedCommand& command : RoutedCommands)
        if (command.id == id) return &command;
    return nullptr;
}

void routeToObject(CommandCall& call, const ObjectPlaces& places) {
    const ObjectReference found = findOrReport(call, places);
    if (!found) return;
    // The last error is cleared only after the object has been found.
    call.variables.SetLastError("");
    const auto id = static_cast<CommandId>(call.command.id);
    // A command in the routed table ends the search. Otherwise every family that answers the id
    // runs, and each one ignores objects outside its class.
    if (const RoutedCommand* command = routedCommand(id)) return command->run(call, found, places);
    for (const ObjectCommandFamily* family : ClassFamilies)
        if (family->answers(id)) family->run(call, *found.object);
}

// Tells the registry which command ids routeToObject takes.
bool routedHere(CommandId id) {
    return routedCommand(id) ||
           std::ranges::any_of(ClassFamilies, [id](const ObjectCommandFamily* family) {
               return family->answers(id);
           });
}

} // namespace

void placeObject(const ObjectReference& found, const QRect& geometry, bool onShownPage) {
    TTomeletObj& object = *found.object;
    const CartoonPause cartoonsHold;
    // The announced area is the union of the old and new rectangles: moving a 10×10 object from
    // (0, 0) to (20, 0) announces a rectangle 30 wide and 10 high at (0, 0).
    const QRect before = object.pageRect();
    object.placeAt(geometry);
    // Only a page on show announces the repaint.
    if (onShownPage) announceRepaint(found, before.united(object.pageRect()));
    object.ObjLayout();
}

void bindObjectCommands(CommandRegistry& registry, ObjectPlaces places) {
    // A name that finds no object is not refused by this check.
    const auto refusedToWebPagesWith = [places](WebPageAccess access) {
        return [places, access](const CommandCall& call) {
            const ObjectReference found =
                FindObject(places.pages, places.windowBackgrounds(), call.arguments[1]);
            return found && refusedToWebPages(call, *found.object, access);
        };
    };
    const auto bind = [&](CommandId id, void (*command)(CommandCall&, const ObjectPlaces&),
                          std::optional<WebPageAccess> forWebPages = {}) {
        registry.bind(id, [places, command](CommandCall& call) { command(call, places); });
        if (forWebPages) registry.bindWebBrowserCheck(id, refusedToWebPagesWith(*forWebPages));
    };
    bind(CommandId::ShowObject,
         [](CommandCall& call, const ObjectPlaces& places) { showOrHide(call, places, true); });
    bind(CommandId::HideObject,
         [](CommandCall& call, const ObjectPlaces& places) { showOrHide(call, places, false); });
    bind(CommandId::EnableObject, [](CommandCall& call, const ObjectPlaces& places) {
        enableOrDisable(call, places, true);
    });
    bind(CommandId::DisableObject, [](CommandCall& call, const ObjectPlaces& places) {
        enableOrDisable(call, places, false);
    });
    bind(CommandId::MoveObject, moveObject);
    bind(CommandId::SizeObject, sizeObject);
    bind(CommandId::GetObjectInfo, getObjectInfo);
    bind(CommandId::SetObjectFill, setObjectFill);
    bind(CommandId::SetObjectLine, setObjectLine);
    bind(CommandId::SetObjectFont, setObjectFont);
    bind(CommandId::SetObjectCaption, setObjectCaption);
    // Of the commands bound in this function, only SetObjectFileName carries a web page check.
    bind(CommandId::SetObjectFileName, setObjectFileName, WebPageAccess::WebAddressOnly);
    registry.bindObjectCommands([places](CommandCall& call) { routeToObject(call, places); },
                                routedHere);
    // Every built-in command that the browser family answers gets a check with that command's own
    // access level.
    for (const BuiltInCommand& command : BuiltInCommands)
        if (browserCommands().answers(command.id))
            registry.bindWebBrowserCheck(command.id,
                                         refusedToWebPagesWith(webPageAccess(command.id)));
}

} // namespace tomelet
