#pragma once

#include <string>
#include <string_view>

namespace tomelet {

class VariableStore;

// The folder prefix of references to files inside the package.
inline constexpr std::string_view EmbeddedPrefix = "embedded:\\\\\\";

// Whether `name` begins with the embedded prefix (without case).
bool isEmbeddedReference(std::string_view name);
// `name` without the embedded prefix; `name` itself when it has none.
std::string_view withoutEmbeddedPrefix(std::string_view name);

// [PubDir]: the publication folder, ending with the separator (empty before a publication
// is loaded).
std::string publicationFolder(const VariableStore& variables);

// Where a data file's name points: a name with a drive stays as it is; a name without a
// folder lies in the publication folder; a folder without a drive counts from the root of
// the publication folder's drive ("data\a.txt" -> "C:\data\a.txt").
std::string ResolveDataPath(std::string_view name, std::string_view publicationFolder);

} // namespace tomelet
