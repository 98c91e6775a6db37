#pragma once

#include <string>
#include <string_view>

namespace tomelet {

class VariableStore;

// A file name as an object keeps it (FILENAME=, SetObjectFileName) made ready for the package
// and the disk: blanks around it trimmed, its variables expanded, a leading "!" removed.
std::string resolveObjectFileName(VariableStore& variables, std::string_view file);

// Whether `file` is made with the variable `bracketName` (upper case, with its brackets), so
// that a change of it names another file.
bool fileNameUses(std::string_view file, std::string_view bracketName);

} // namespace tomelet
