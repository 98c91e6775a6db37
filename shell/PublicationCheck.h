#pragma once

#include <filesystem>
#include <ostream>

namespace tomelet {

// The compatibility report of a publication (a packed player or a bare package), made
// without a window: one line for each thing it needs that this player cannot find or carry
// out (so far: plug-in libraries, and the Linux builds of Windows plug-ins). Returns the
// exit status: 0 when nothing is missing, 1 when something is, 2 when the publication
// cannot be read.
int checkPublication(const std::filesystem::path& publication, std::ostream& report);

} // namespace tomelet
