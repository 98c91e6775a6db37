#include "objects/core/ObjectFileName.h"

#include "engine/ScriptText.h"
#include "engine/VariableStore.h"

namespace tomelet {

std::string resolveObjectFileName(VariableStore& variables, std::string_view file) {
    file = trimScript(file);
    std::string resolved = file.find('[') == std::string_view::npos
                               ? std::string(file)
                               : variables.ExpandVariables(file);
    if (resolved.starts_with('!')) resolved.erase(0, 1);
    return resolved;
}

} // namespace tomelet
