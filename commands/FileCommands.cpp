/*
 * Registers the file commands with a command registry. The line commands all run through one
 * function-local FileLineCommands object whose state lasts across calls, so every call of
 * bindFileCommands binds them to that same object. The management, listing and file-name commands
 * are bound directly as free handlers.
 */
#include "commands/FileCommands.h"

#include "commands/FileLineCommands.h"
#include "commands/FileListing.h"
#include "commands/FileManagementCommands.h"
#include "commands/FileNameCommands.h"
#include "engine/CommandRegistry.h"

namespace tomelet {

void bindFileCommands(CommandRegistry& registry) {
    // One for the program: FileRead's line cache spans all scripts.
    static FileLineCommands lineCommands;
    // Turns a member-function pointer into a handler that calls it on the shared object. The inner
    // lambda captures only the pointer, because a static local needs no capture.
    const auto line = [](void (FileLineCommands::*command)(CommandCall&)) {
        return [command](CommandCall& call) { (lineCommands.*command)(call); };
    };
    registry.bind(CommandId::FileRead, line(&FileLineCommands::FileRead));
    registry.bind(CommandId::FileWrite, line(&FileLineCommands::FileWrite));
    registry.bind(CommandId::FileInsLine, line(&FileLineCommands::FileInsLine));
    registry.bind(CommandId::FileDelLine, line(&FileLineCommands::FileDelLine));
    registry.bind(CommandId::FileLen, line(&FileLineCommands::FileLen));
    registry.bind(CommandId::FileToVar, line(&FileLineCommands::FileToVar));

    // These handlers are bound directly and share no object.
    registry.bind(CommandId::FileExists, FileExists);
    registry.bind(CommandId::FolderExists, FolderExists);
    registry.bind(CommandId::FileSize, FileSize);
    registry.bind(CommandId::FileCopy, FileCopy);
    registry.bind(CommandId::FileRename, FileRename);
    registry.bind(CommandId::FileErase, FileErase);
    registry.bind(CommandId::CreateFolder, CreateFolder);
    registry.bind(CommandId::RemoveFolder, RemoveFolder);
    registry.bind(CommandId::ExtractFile, ExtractFile);
    registry.bind(CommandId::FileList, FileList);

    // File-name commands that take apart or change a name string.
    registry.bind(CommandId::ExtractFilePath, ExtractFilePath);
    registry.bind(CommandId::ExtractFileName, ExtractFileName);
    registry.bind(CommandId::ExtractFileExt, ExtractFileExt);
    registry.bind(CommandId::ExtractFileDrive, ExtractFileDrive);
    registry.bind(CommandId::ChangeFileExt, ChangeFileExt);
}

} // namespace tomelet
