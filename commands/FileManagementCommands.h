#pragma once

namespace tomelet {

struct CommandCall;

// Testing, copying, renaming, erasing and measuring files, making and removing folders, and
// writing embedded files out of the package.
void FileExists(CommandCall& call);
void FolderExists(CommandCall& call);
void FileSize(CommandCall& call);
void FileCopy(CommandCall& call);
void FileRename(CommandCall& call);
void FileErase(CommandCall& call);
void CreateFolder(CommandCall& call);
void RemoveFolder(CommandCall& call);
void ExtractFile(CommandCall& call);

} // namespace tomelet
