#pragma once

#include <filesystem>
#include <ostream>

namespace tomelet {

class CommandRegistry;
class PlugIns;

// The compatibility report of a publication (a packed player or a bare package), made
// without a window: one line for each thing it uses that this player cannot find or carry
// out, with where it is used: plug-in libraries and the Linux builds of Windows plug-ins,
// commands that are unknown or not implemented, object classes it cannot show, fonts that are not
// installed, files that are neither among the publication's files nor on disk, transition effects
// nobody provides and settings this player does not carry out. `registry` holds the commands the
// player binds; with `plugIns` (registering into `registry`) the plug-ins that are found are
// loaded, so that their commands and effects count. Returns the exit status: 0 when nothing is
// missing, 1 when something is, 2 when the publication cannot be read.
int checkPublication(const std::filesystem::path& publication, CommandRegistry& registry,
                     PlugIns* plugIns, std::ostream& report);

} // namespace tomelet
