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

constexpr std::int32_t alertBoxId = 1;
constexpr std::int32_t messageBoxId = 30;
constexpr std::int32_t fileOpenBoxId = 71;
constexpr std::int32_t fileSaveBoxId = 72;
constexpr std::int32_t inputBoxId = 106;
constexpr std::int32_t folderBoxId = 126;

std::string currentValue(CommandCall& call, int argument) {
    return call.variables.LookupVariable(call.variables.findSlot(call.arguments[argument]).name);
}

void store(CommandCall& call, int argument, std::string_view value) {
    call.variables.SetVariable(call.arguments[argument], value);
}

} // namespace

void bindDialogCommands(CommandRegistry& registry, const DialogPublication& publication) {
    registry.bind(alertBoxId, [publication](CommandCall& call) {
        ShowQueryDialog(publication, call.arguments[1], call.arguments[2],
                        publication.text(LocalisedText::Ok), publication.settings.alertBoxImage);
    });
    registry.bind(messageBoxId, [publication](CommandCall& call) {
        const int chosen = ShowQueryDialog(publication, call.arguments[1], call.arguments[2],
                                           call.arguments[3], publication.settings.messageBoxImage);
        store(call, 4, std::to_string(chosen));
    });
    registry.bind(inputBoxId, [publication](CommandCall& call) {
        const std::string typed = ShowInputDialog(
            publication.font(), call.arguments[1], call.arguments[2], currentValue(call, 3),
            publication.text(LocalisedText::Cancel), publication.text(LocalisedText::Ok));
        store(call, 3, typed);
    });
    registry.bind(fileOpenBoxId, [publication](CommandCall& call) {
        const bool multiple = containsIgnoreCase(call.arguments[5], "MULTIPLE");
        store(call, 4,
              FileOpenBox(publication.window, call.arguments[1], call.arguments[2],
                          call.arguments[3], multiple));
    });
    registry.bind(fileSaveBoxId, [publication](CommandCall& call) {
        store(call, 4,
              FileSaveBox(publication.window, call.arguments[1], call.arguments[2],
                          call.arguments[3]));
    });
    registry.bind(folderBoxId, [](CommandCall& call) {
        store(call, 2, TFolderBrowse(call.arguments[1], currentValue(call, 2)).Execute());
    });
}

} // namespace tomelet
