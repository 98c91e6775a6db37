#pragma once

#include <string_view>

namespace tomelet {

struct CommandCall;

// Whether a file name matches a mask with "*" (any run of bytes) and "?" (one byte), without
// case; "*.*" matches every name, with or without an extension.
bool matchesFileMask(std::string_view name, std::string_view mask);

// FileList: the names of a folder's files (or folders, or both) that match any of the
// pattern's masks, or of the package's embedded files, joined by carriage returns.
void FileList(CommandCall& call);

} // namespace tomelet
