#pragma once

#include <string>
#include <string_view>

namespace tomelet {

class VariableStore;

// The file a picture object names, as the image cache looks it up: blanks trimmed, variables
// expanded, a leading "!" (the literal mark of script arguments) dropped.
std::string resolvePictureFileName(std::string_view file, VariableStore& variables);

} // namespace tomelet
