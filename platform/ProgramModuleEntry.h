#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// The entry point `symbol` of the player's module `fileName` ("libtomelet-media.so"), found
// as findProgramModule finds it and loaded on the first call. A module stays loaded for the
// rest of the run, since what it makes may live until the end, and a module that could not be
// loaded is not tried again. Null when it cannot be loaded or lacks `symbol`, with the reason
// in `error`.
void* programModuleEntry(std::string_view fileName, const char* symbol, std::string& error);

} // namespace tomelet
