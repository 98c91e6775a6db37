/*
 * Turns a picture object's file text into the name the image cache looks up.
 */
#include "objects/PictureFileName.h"

#include "engine/VariableStore.h"

namespace tomelet {

// Only spaces are trimmed, not tabs. Variables are expanded only when the text contains "[". The
// "!" is dropped after expansion, so "  logo.png " becomes "logo.png" with no expansion at all.
std::string resolvePictureFileName(std::string_view file, VariableStore& variables) {
    while (!file.empty() && file.front() == ' ')
        file.remove_prefix(1);
    while (!file.empty() && file.back() == ' ')
        file.remove_suffix(1);
    std::string resolved = file.find('[') == std::string_view::npos
                               ? std::string(file)
                               : variables.ExpandVariables(file);
    if (!resolved.empty() && resolved.front() == '!') resolved.erase(0, 1);
    return resolved;
}

} // namespace tomelet
