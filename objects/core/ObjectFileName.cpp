/*
 * Turns an object's file setting into a file name: trimmed, with bracketed variables expanded only
 * when a '[' appears, and with one leading '!' removed.
 */
#include "objects/core/ObjectFileName.h"

#include "engine/ScriptText.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"

namespace tomelet {

std::string resolveObjectFileName(VariableStore& variables, std::string_view file) {
    file = trimScript(file);
    std::string resolved = file.find('[') == std::string_view::npos
                               ? std::string(file)
                               : variables.ExpandVariables(file);
    // The '!' is removed after expansion, so it may also come from a variable's value.
    if (resolved.starts_with('!')) resolved.erase(0, 1);
    return resolved;
}

bool fileNameUses(std::string_view file, std::string_view bracketName) {
    // A name without any '[' never counts as using a variable, whatever text it contains.
    return file.find('[') != std::string_view::npos && containsIgnoreCase(file, bracketName);
}

} // namespace tomelet
