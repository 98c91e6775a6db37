#pragma once

namespace tomelet {

struct CommandCall;

// The parts of a file name, and a name with another extension.
void ExtractFilePath(CommandCall& call);
void ExtractFileName(CommandCall& call);
void ExtractFileExt(CommandCall& call);
void ExtractFileDrive(CommandCall& call);
void ChangeFileExt(CommandCall& call);

} // namespace tomelet
