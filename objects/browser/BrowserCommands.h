#pragma once

#include "objects/core/ObjectCommandFamily.h"

namespace tomelet {

// What a run that a web page started may have done by a command on a browser.
enum class WebPageAccess {
    Open,
    // Only when the address it names leads to a web page, not to the user's files.
    WebAddressOnly,
    // Not while the browser shows a file on disk, which may read the user's other files.
    NotOnFilePage,
    Never,
};

// The Browser commands, for web browser objects.
const ObjectCommandFamily& browserCommands();
WebPageAccess webPageAccess(CommandId browserCommand);
// Whether a run from a web page may not have `call` carried out on `object`: a browser without
// enhanced security runs anything its pages ask for; with it, `access` decides.
bool refusedToWebPages(const CommandCall& call, const TTomeletObj& object, WebPageAccess access);

} // namespace tomelet
