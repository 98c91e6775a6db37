#pragma once

#include <string>

namespace tomelet {

// Reads the whole file at `nativePath` (a native path) into `bytes`: 0, or the errno value
// of the failure (EISDIR for a folder).
int readWholeFile(const std::string& nativePath, std::string& bytes);
// The same from an open descriptor, from its start.
int readWholeFile(int descriptor, std::string& bytes);

} // namespace tomelet
