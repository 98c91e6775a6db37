#pragma once

#include "standalone/BundleFormat.h"

#include <filesystem>
#include <optional>

namespace tomelet {

// The bundle that `program` carries after its own ELF bytes; none when it carries none (a
// plain packed publication). Throws BundleError when the header is there but cut or wrong,
// or the data it announces lies past the end of the file.
std::optional<BundleHeader> findBundle(const std::filesystem::path& program);

// Writes the bundle's files into `folder` (an existing, empty folder), every name checked to
// stay inside it, every size against the header, and the archive against its digest. Throws
// BundleError on damaged data or a failed write; what was written stays for the caller to
// remove.
void unpackBundle(const std::filesystem::path& program, const BundleHeader& header,
                  const std::filesystem::path& folder);

} // namespace tomelet
