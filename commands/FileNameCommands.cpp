/*
 * Each command assigns one part of the name in argument 1, as the Paths helpers compute it, to the
 * variable named by argument 2. ChangeFileExt instead takes the new extension as argument 2 and
 * assigns the changed name to argument 3.
 */
#include "commands/FileNameCommands.h"

#include "engine/CommandCall.h"
#include "engine/VariableStore.h"
#include "platform/Paths.h"

namespace tomelet {

void ExtractFilePath(CommandCall& call) {
    call.variables.SetVariable(call.arguments[2], extractFilePath(call.arguments[1]));
}

void ExtractFileName(CommandCall& call) {
    call.variables.SetVariable(call.arguments[2], extractFileName(call.arguments[1]));
}

void ExtractFileExt(CommandCall& call) {
    call.variables.SetVariable(call.arguments[2], extractFileExt(call.arguments[1]));
}

void ExtractFileDrive(CommandCall& call) {
    call.variables.SetVariable(call.arguments[2], extractFileDrive(call.arguments[1]));
}

void ChangeFileExt(CommandCall& call) {
    call.variables.SetVariable(call.arguments[3],
                               changeFileExt(call.arguments[1], call.arguments[2]));
}

} // namespace tomelet
