#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

class Package;
class VariableStore;

// The native path of the publication's help file (HELPFILE): with variables in it, the
// expanded text is the path; without, the file comes from the package or beside it. None
// when there is no help file to show.
std::optional<std::string> helpFilePath(std::string_view helpFile, VariableStore& variables,
                                        Package& package);

// Shows the help file in the desktop's viewer for its kind. The viewers take no topic, so a
// topic opens the file as a whole.
void showHelpFile(const std::string& nativePath);

} // namespace tomelet
