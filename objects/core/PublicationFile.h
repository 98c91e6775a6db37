#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

class Package;

// The bytes of a file the publication names: its package entry, or else the disk file the
// name leads to. None when neither exists or it cannot be read.
std::optional<std::string> readPublicationFile(Package& package, std::string_view name);

} // namespace tomelet
