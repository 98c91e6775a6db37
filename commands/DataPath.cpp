/*
 * Classifies and resolves the file names that scripts pass. The embedded-prefix tests compare
 * without case. ResolveDataPath anchors names against the publication folder that is read from
 * [PubDir].
 */
#include "commands/DataPath.h"

#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace tomelet {

bool isEmbeddedReference(std::string_view name) {
    return name.size() >= EmbeddedPrefix.size() &&
           equalsIgnoreCase(name.substr(0, EmbeddedPrefix.size()), EmbeddedPrefix);
}

std::string_view withoutEmbeddedPrefix(std::string_view name) {
    return isEmbeddedReference(name) ? name.substr(EmbeddedPrefix.size()) : name;
}

std::string publicationFolder(const VariableStore& variables) {
    return variables.LookupVariable("PubDir");
}

std::string ResolveDataPath(std::string_view name, std::string_view publicationFolder) {
    if (!extractFileDrive(name).empty()) return std::string(name);
    if (extractFilePath(name).empty()) return std::string(publicationFolder) + std::string(name);
    // Only the drive of the publication folder is kept, and a name that already starts with "\" or
    // "/" gets no extra backslash.
    std::string resolved(extractFileDrive(publicationFolder));
    if (name.front() != '\\' && name.front() != '/') resolved += '\\';
    resolved += name;
    return resolved;
}

} // namespace tomelet
