#pragma once

#include "windows/DialogPublication.h"

namespace tomelet {

class CommandRegistry;

// AlertBox, MessageBox, InputBox, FileOpenBox, FileSaveBox and FolderBox with the dialogs of
// the playing publication. The publication's parts must outlive the registry's handlers.
void bindDialogCommands(CommandRegistry& registry, const DialogPublication& publication);

} // namespace tomelet
