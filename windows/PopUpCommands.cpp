/*
 * Registers the handlers for the balloon, sticky-note, picture and menu script commands on a
 * command registry. Each handler first ends the hover of the [Self] object. It then refuses a
 * second pop-up of a kind that is already showing; a second menu closes the open one instead.
 * Otherwise it builds the form, records it in the shared OpenPopUps, shows it and deletes it once
 * showing returns. Positions are page coordinates offset by the page's screen origin, with -1
 * centring or, for a balloon, following the mouse. A menu's result either picks which following
 * script line runs or is stored in a variable.
 */
#include "windows/PopUpCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/IntegerArgument.h"
#include "engine/ScriptRun.h"
#include "engine/VariableStore.h"
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "pages/TTLPageList.h"
#include "windows/PopUpBalloon.h"
#include "windows/PopUpImage.h"
#include "windows/PopUpMenu.h"
#include "windows/PopUpStickyNote.h"
#include "windows/PopUpText.h"
#include "windows/PublicationPicture.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <memory>

namespace tomelet {
namespace {

// One pop-up of each kind at a time.
struct OpenPopUps {
    // Each QPointer turns null when its form is deleted, so a non-null one means that kind is
    // still showing while a command runs again.
    QPointer<TPopUpBalloonForm> balloon;
    QPointer<TPopUpStickyNoteForm> note;
    QPointer<TPopUpImageForm> image;
    QPointer<TPopUpMenuForm> menu;
};

// A new pop-up, told whether the user's first input ends the publication.
template <class PopUp> PopUp* opened(PopUp* popUp, const FloatingWindowHost& host) {
    popUp->leaveOnInput = host.inputEndsPublication();
    return popUp;
}

// Before any pop-up opens, the object whose event started the script ([Self]) lets the mouse
// go and hears that it left: its exit action runs now, not once the pop-up is gone.
void endHoverOfSelf(const CommandCall& call, const FloatingWindowHost& host,
                    const std::vector<QWidget*>& windowBackgrounds) {
    // An empty [Self] means no object started the script, so there is no hover to end.
    const std::string self = call.variables.LookupVariable("Self");
    if (self.empty()) return;
    // FindObject receives the custom windows' backgrounds and the pages; an object that is not
    // found is left alone.
    const ObjectReference found = FindObject(host.pages(), windowBackgrounds, self);
    if (!found) return;
    TTomeletObj& object = *found.object;
    // Only a grab held by the object or a widget inside it is released; a grab held elsewhere
    // stays.
    QWidget* grabber = QWidget::mouseGrabber();
    if (grabber && (grabber == &object || object.isAncestorOf(grabber))) grabber->releaseMouse();
    // The object and its own controls (an edit field's edit), not the objects it holds.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&object, &leave);
    for (QWidget* part : object.findChildren<QWidget*>())
        if (owningObject(part) == &object) QCoreApplication::sendEvent(part, &leave);
}

// An optional integer argument: `missing` when readIntegerArgument yields no value.
int numberOr(const CommandCall& call, int argument, int missing) {
    return readIntegerArgument(call.arguments[argument]).value_or(missing);
}

// A required integer argument, read through integerArgument.
int number(const CommandCall& call, int argument) {
    return integerArgument(call.arguments[argument]);
}

// Falls back to the primary screen when no screen contains the point.
QRect workAreaAt(QPoint point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}

// Shows a menu at page coordinates (x, y), -1 centring on the publication window's client
// area: the chosen row, 0 when none was chosen or a menu was open already (which closes).
int showMenu(OpenPopUps& open, const FloatingWindowHost& host, const QFont& font,
             const QStringList& rows, int x, int y, int width, int maxRows) {
    // The open menu is dismissed as cancelled, so its own choose returns 0, and so does this call,
    // without opening another menu.
    if (open.menu) {
        open.menu->dismiss(PopUpResult::Cancelled);
        return 0;
    }
    const QPoint origin = pageScreenOrigin(host.pages());
    auto* menu = opened(new TPopUpMenuForm(host.window, rows, font), host);
    open.menu = menu;
    // The height is limited by the work area of the screen under the page origin.
    const QSize size = menu->clientSize(width, maxRows, workAreaAt(origin).height());
    const QSize client = host.window->size();
    // Centring uses the host window's size: origin.x 100, client width 800 and menu width 200 give
    // a left edge of 100 + 400 - 100 = 400.
    const QPoint topLeft(
        x == -1 ? origin.x() + client.width() / 2 - size.width() / 2 : origin.x() + x,
        y == -1 ? origin.y() + client.height() / 2 - size.height() / 2 : origin.y() + y);
    const int chosen = menu->choose(QRect(topLeft, size));
    // Deleting the form nulls open.menu, so the next Menu call opens a menu again.
    delete menu;
    return chosen;
}

} // namespace

void bindPopUpCommands(CommandRegistry& registry, FloatingWindowHost host,
                       std::function<QFont()> dialogFont,
                       std::function<std::vector<QWidget*>()> windowBackgrounds) {
    // Both are shared pointers, so every handler sees the same open pop-ups and host copy after
    // this function returns.
    auto open = std::make_shared<OpenPopUps>();
    auto shared = std::make_shared<FloatingWindowHost>(std::move(host));
    // An unset windowBackgrounds function gives an empty list, and objects are then found on the
    // pages alone.
    const auto endHover = [shared, windowBackgrounds =
                                       std::move(windowBackgrounds)](const CommandCall& call) {
        endHoverOfSelf(call, *shared,
                       windowBackgrounds ? windowBackgrounds() : std::vector<QWidget*>());
    };
    registry.bind(CommandId::Balloon, [open, shared, dialogFont, endHover](CommandCall& call) {
        endHover(call);
        // A balloon already showing makes this call do nothing beyond ending the hover.
        if (open->balloon) return;
        // A missing or -1 coordinate follows the cursor. For x -1, y 20, origin (50, 80) and mouse
        // (300, 400), the target is (300, 100).
        const int x = numberOr(call, 2, -1);
        const int y = numberOr(call, 3, -1);
        const QPoint origin = pageScreenOrigin(shared->pages());
        const QPoint mouse = QCursor::pos();
        const QPoint target(x == -1 ? mouse.x() : origin.x() + x,
                            y == -1 ? mouse.y() : origin.y() + y);
        auto* balloon = opened(
            new TPopUpBalloonForm(shared->window, popUpText(call.arguments[1]), dialogFont()),
            *shared);
        open->balloon = balloon;
        // Argument 4 is the display time, and argument 1 is the text.
        balloon->showAt(target, number(call, 4));
        delete balloon;
    });
    registry.bind(CommandId::StickyNote, [open, shared, dialogFont, endHover](CommandCall& call) {
        endHover(call);
        if (open->note) return;
        const TTLPageList& pages = shared->pages();
        auto* note = opened(
            new TPopUpStickyNoteForm(shared->window, popUpText(call.arguments[3]), dialogFont()),
            *shared);
        open->note = note;
        // Arguments 1 and 2 are the position and argument 4 is the display time; the layout does
        // the centring on the page.
        note->showAt(number(call, 1), number(call, 2), pageScreenOrigin(pages),
                     pages.pageArea().size(), number(call, 4));
        delete note;
    });
    registry.bind(CommandId::PopUpImage, [open, shared, endHover](CommandCall& call) {
        endHover(call);
        if (open->image) return;
        const std::string& file = call.arguments[3];
        const QImage picture = publicationPicture(shared->images, file);
        // A picture that cannot be read reports MissingFileCode with its name and opens nothing.
        if (picture.isNull()) return call.run.ReportError(MissingFileCode, file);
        const TTLPageList& pages = shared->pages();
        const QPoint origin = pageScreenOrigin(pages);
        const QSize page = pages.pageArea().size();
        const int x = number(call, 1);
        const int y = number(call, 2);
        // Centring is within the page area before the origin is added. A page of 640x480 and a
        // picture of 200x100 give (220, 190).
        const QPoint topLeft(x == -1 ? (page.width() - picture.width()) / 2 : x,
                             y == -1 ? (page.height() - picture.height()) / 2 : y);
        auto* image =
            opened(new TPopUpImageForm(shared->window, picture, call.arguments[5], number(call, 6)),
                   *shared);
        open->image = image;
        image->showAt(QRect(origin + topLeft, picture.size()), number(call, 4));
        delete image;
    });
    registry.bind(CommandId::Menu, [open, shared, dialogFont, endHover](CommandCall& call) {
        endHover(call);
        const QStringList rows = menuRows(call.arguments[3]);
        // No rows means no menu is shown and no following line is chosen.
        if (rows.isEmpty()) return;
        // Arguments 4 and 5 are the optional width and row limit, and -1 lets the menu fit itself.
        const int chosen = showMenu(*open, *shared, dialogFont(), rows, number(call, 1),
                                    number(call, 2), numberOr(call, 4, -1), numberOr(call, 5, -1));
        // The 1-based row, or 0 when the menu is cancelled, selects among as many following lines
        // as there are rows.
        call.run.runOneOfFollowingLines(chosen, int(rows.size()));
    });
    registry.bind(CommandId::MenuEx, [open, shared, dialogFont, endHover](CommandCall& call) {
        endHover(call);
        const QStringList rows = menuRows(call.arguments[3]);
        if (rows.isEmpty()) return;
        // MenuEx reads its width and row limit from arguments 5 and 6, because argument 4 names
        // the variable that receives the row, or "0" when cancelled.
        const int chosen = showMenu(*open, *shared, dialogFont(), rows, number(call, 1),
                                    number(call, 2), numberOr(call, 5, -1), numberOr(call, 6, -1));
        call.variables.SetVariable(call.arguments[4], std::to_string(chosen));
    });
}

} // namespace tomelet
