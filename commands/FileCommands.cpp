#include "commands/FileCommands.h"

#include "commands/FileLineCommands.h"
#include "commands/FileListing.h"
#include "commands/FileManagementCommands.h"
#include "commands/FileNameCommands.h"
#include "engine/CommandRegistry.h"

#include <stdexcept>
#include <string>

namespace tomelet {

namespace {

void bindByName(CommandRegistry& registry, std::string_view name, CommandHandler handler) {
    const ActionLookup found = registry.FindAction(name);
    if (!found) throw std::logic_error("no built-in command " + std::string(name));
    registry.bind(found.action->id, std::move(handler));
}

} // namespace

void bindFileCommands(CommandRegistry& registry) {
    // One for the program: FileRead's line cache spans all scripts.
    static FileLineCommands lineCommands;
    const auto line = [](void (FileLineCommands::*command)(CommandCall&)) {
        return [command](CommandCall& call) { (lineCommands.*command)(call); };
    };
    bindByName(registry, "FileRead", line(&FileLineCommands::FileRead));
    bindByName(registry, "FileWrite", line(&FileLineCommands::FileWrite));
    bindByName(registry, "FileInsLine", line(&FileLineCommands::FileInsLine));
    bindByName(registry, "FileDelLine", line(&FileLineCommands::FileDelLine));
    bindByName(registry, "FileLen", line(&FileLineCommands::FileLen));
    bindByName(registry, "FileToVar", line(&FileLineCommands::FileToVar));

    bindByName(registry, "FileExists", FileExists);
    bindByName(registry, "FolderExists", FolderExists);
    bindByName(registry, "FileSize", FileSize);
    bindByName(registry, "FileCopy", FileCopy);
    bindByName(registry, "FileRename", FileRename);
    bindByName(registry, "FileErase", FileErase);
    bindByName(registry, "CreateFolder", CreateFolder);
    bindByName(registry, "RemoveFolder", RemoveFolder);
    bindByName(registry, "ExtractFile", ExtractFile);
    bindByName(registry, "FileList", FileList);

    bindByName(registry, "ExtractFilePath", ExtractFilePath);
    bindByName(registry, "ExtractFileName", ExtractFileName);
    bindByName(registry, "ExtractFileExt", ExtractFileExt);
    bindByName(registry, "ExtractFileDrive", ExtractFileDrive);
    bindByName(registry, "ChangeFileExt", ChangeFileExt);
}

} // namespace tomelet
