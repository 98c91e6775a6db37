#pragma once

#include "engine/BuiltInCommands.h"

namespace tomelet {

struct CommandCall;
class TTomeletObj;

// The Browser commands, for a web browser object; other objects ignore them.
bool isBrowserCommand(CommandId id);
void runBrowserCommand(CommandCall& call, TTomeletObj& object);
// Whether a run from a web page may not have `call` (a Browser command or SetObjectFileName)
// carried out on `object`: a browser without enhanced security runs anything its pages ask
// for, a page on disk may read the user's files, and only web addresses are open to pages.
bool refusedToWebPages(const CommandCall& call, const TTomeletObj& object);

} // namespace tomelet
