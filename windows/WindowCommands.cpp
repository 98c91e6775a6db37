/*
 * Binds the five window commands of the registry to the floating window list. Each handler takes
 * the window name from argument 1 and converts its numeric arguments with integerArgument. The
 * text commands hand their results to `report`: a non-empty string is an error stored as the last
 * error, and an empty one leaves it as it was. The handlers keep `windows` by reference and keep a
 * copy of `closeFindWindow`.
 */
#include "windows/WindowCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/IntegerArgument.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "windows/FloatingWindowList.h"

namespace tomelet {
namespace {

// `argument` indexes the call's argument strings directly.
int number(const CommandCall& call, int argument) {
    return integerArgument(call.arguments[argument]);
}

void report(CommandCall& call, const std::string& error) {
    if (!error.empty()) call.variables.SetLastError(error);
}

} // namespace

void bindWindowCommands(CommandRegistry& registry, FloatingWindowList& windows,
                        std::function<void()> closeFindWindow) {
    registry.bind(CommandId::ImageWindow, [&windows](CommandCall& call) {
        report(call, windows.ImageWindow(call.arguments[1], number(call, 2), number(call, 3),
                                         call.arguments[4]));
    });
    registry.bind(CommandId::TextWindow, [&windows](CommandCall& call) {
        report(call, windows.TextWindow(call.arguments[1], number(call, 2), number(call, 3),
                                        number(call, 4), number(call, 5), call.arguments[6],
                                        call.arguments[7]));
    });
    registry.bind(CommandId::CustomWindow, [&windows](CommandCall& call) {
        report(call, windows.CustomWindow(call.arguments[1], number(call, 2), number(call, 3),
                                          call.arguments[4], call.arguments[5]));
    });
    registry.bind(CommandId::CloseWindow, [&windows, closeFindWindow](CommandCall& call) {
        const std::string& name = call.arguments[1];
        // "FIND", in any letter case, names the find window rather than a floating one, so it
        // never reaches closeByName.
        if (equalsIgnoreCase(name, "FIND")) {
            closeFindWindow();
        } else if (!name.empty()) {
            windows.closeByName(name);
        } else {
            // With no name, every floating window except the custom ones closes, and then the find
            // window; custom windows are left to CloseCustomWindow.
            windows.closeAll([](FloatingKind kind) { return kind != FloatingKind::Custom; });
            closeFindWindow();
        }
    });
    registry.bind(CommandId::CloseCustomWindow, [&windows](CommandCall& call) {
        const std::string& name = call.arguments[1];
        // With no name, only custom windows close; a given name goes to closeByName as in
        // CloseWindow.
        if (!name.empty())
            windows.closeByName(name);
        else
            windows.closeAll([](FloatingKind kind) { return kind == FloatingKind::Custom; });
    });
}

} // namespace tomelet
