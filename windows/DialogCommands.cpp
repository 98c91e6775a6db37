/*
 * Binds the script's dialog commands to handlers that show a dialog built from the call's
 * arguments and write the answer back into a script variable. Each handler captures its own copy
 * of the DialogPublication, and that copy's references and window pointer must stay valid while
 * the registry can run the handler. Arguments are read from index 1 upward, and a later argument
 * names the variable that receives the result.
 */
#include "windows/DialogCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "package/PublicationModel.h"
#include "platform/CodePage.h"
#include "windows/FileBoxes.h"
#include "windows/TFolderBrowse.h"
#include "windows/TInputBoxForm.h"
#include "windows/TQueryForm.h"

#include <string>

namespace tomelet {
namespace {

// Looks the value up by the name of the slot the argument resolves to, so InputBox and FolderBox
// start from what the variable already holds.
std::string currentValue(CommandCall& call, int argument) {
    return call.variables.LookupVariable(call.variables.findSlot(call.arguments[argument]).name);
}

// Writes to the variable that the argument's text names.
void store(CommandCall& call, int argument, std::string_view value) {
    call.variables.SetVariable(call.arguments[argument], value);
}

} // namespace

void bindDialogCommands(CommandRegistry& registry, const DialogPublication& publication) {
    registry.bind(CommandId::AlertBox, [publication](CommandCall& call) {
        ShowQueryDialog(publication, call.arguments[1], call.arguments[2],
                        publication.text(LocalisedText::Ok), publication.settings.alertBoxImage);
    });
    // The number that ShowQueryDialog returns for the pressed button goes into argument 4's
    // variable as decimal text.
    registry.bind(CommandId::MessageBox, [publication](CommandCall& call) {
        const int chosen = ShowQueryDialog(publication, call.arguments[1], call.arguments[2],
                                           call.arguments[3], publication.settings.messageBoxImage);
        store(call, 4, std::to_string(chosen));
    });
    registry.bind(CommandId::InputBox, [publication](CommandCall& call) {
        const std::string typed = ShowInputDialog(
            publication.font(), call.arguments[1], call.arguments[2], currentValue(call, 3),
            publication.text(LocalisedText::Cancel), publication.text(LocalisedText::Ok));
        store(call, 3, typed);
    });
    registry.bind(CommandId::FileOpenBox, [publication](CommandCall& call) {
        // MULTIPLE in any case and anywhere in argument 5 turns on multi-selection, so "multiple
        // files" does too.
        const bool multiple = containsIgnoreCase(call.arguments[5], "MULTIPLE");
        store(call, 4,
              FileOpenBox(publication.window, call.arguments[1], call.arguments[2],
                          call.arguments[3], multiple));
    });
    registry.bind(CommandId::FileSaveBox, [publication](CommandCall& call) {
        store(call, 4,
              FileSaveBox(publication.window, call.arguments[1], call.arguments[2],
                          call.arguments[3]));
    });
    // Captures nothing, because the folder dialog takes only its title and the starting folder.
    registry.bind(CommandId::FolderBox, [](CommandCall& call) {
        store(call, 2, TFolderBrowse(call.arguments[1], currentValue(call, 2)).Execute());
    });
}

} // namespace tomelet
